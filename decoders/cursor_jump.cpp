/*
 * Cursor 1 takes the span's start, cursor 2 its end.
 */
#include "decoders/cursor_jump.h"

namespace zv {

void CursorsOnSpan(MainForm& f, const DecodeSpan& span) {
  f.St.Cursor1Pos = span.StartIdx;
  f.St.Cursor2Pos = span.EndIdx;
  f.RequestRedraw();
}

}  // namespace zv
