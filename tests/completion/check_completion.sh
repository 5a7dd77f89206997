#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# check_completion.sh BIN_DIR COMPLETION_FILE: the bash completion of
# zorvane-cli, with BIN_DIR's zorvane-cli, offers the commands, the second
# words of two-word commands and a command's options, and files for an
# option's file value.
set -euo pipefail
bin=$1 completion=$2
[ -f /usr/share/bash-completion/bash_completion ] || { echo "bash-completion is not installed" >&2; exit 1; }
complete_words() {
  PATH="$bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _zorvane_cli; echo " ${COMPREPLY[*]} "' _ "$completion" "$@"
}
status=0
expect() {  # WORD... -- a word the completion must offer (!WORD: must not)
  local want=${*: -1} words=("${@:1:$#-2}") got
  got=$(complete_words "${words[@]}")
  if [[ $want == !* ]]; then
    [[ $got != *" ${want#!} "* ]] && return
  else
    [[ $got == *" $want "* ]] && return
  fi
  echo "completion of '${words[*]}': expected '$want', got '$got'" >&2
  status=1
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/rising1.tst"
expect zorvane-cli dec -- decode
expect zorvane-cli dec -- '!export'
expect zorvane-cli "" -- capture
expect zorvane-cli decode "" -- uart
expect zorvane-cli export "" -- vcd
expect zorvane-cli decode uart --ba -- --baud
expect zorvane-cli decode uart --baud "" -- '!--baud'
expect zorvane-cli capture --trigger-file "$dir/ri" -- "$dir/rising1.tst"
exit $status
