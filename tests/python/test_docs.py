# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# docs/python.md's examples run as written, from the top of the tree.
import re


def test_the_examples_run(root, monkeypatch, capsys):
    monkeypatch.chdir(root)
    monkeypatch.setenv("ZORVANE_KIT", "sim")
    text = (root / "docs" / "python.md").read_text()
    blocks = re.findall(r"```python\n(.*?)```", text, re.S)
    assert len(blocks) >= 5
    namespace = {"__name__": "__main__"}  # as a script runs them
    for block in blocks:
        exec(compile(block, "docs/python.md", "exec"), namespace)
    out = capsys.readouterr().out
    # What the comments say they print (up to a "..." or a remark in brackets).
    for said in re.findall(r"print\(.*?\)\s+# (.*)", text):
        said = said.split("  (")[0].split("...")[0]
        assert said in out, said
