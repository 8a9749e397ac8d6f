// Stepping through a ring of items, as Ctrl+Tab does through the tabs and F6
// through the panes.
#pragma once

// The index after `current` among `count` items, wrapping at both ends; -1
// when there are none. A current index outside the ring (-1) steps to the
// first item forwards and to the last backwards.
inline int CycledIndex(int current, int count, bool backwards) {
  if (count < 1) return -1;
  const int last = count - 1;
  if (current < 0 || current > last) return backwards ? last : 0;
  if (backwards) return current > 0 ? current - 1 : last;
  return current < last ? current + 1 : 0;
}
