// The box and collector entries of the emptying window (Z_SH(0) and
// Z_SH(1)): a code box, the name of the current row it names and a "..."
// button that opens the list window of the kind to pick from. The window
// reaches them only through the members the framework names (z_ID, Text,
// Enabled, Clear, KeyLost), and makes them only here, so another code-and-
// name lookup of the same members takes their place by changing this file.
#pragma once
#include "boxes/coin_pick.h"

using Takhlie_Lookup = Coin_Pick;

// The box: code and keeper's name of a current box (S_Dorvik); picks from
// list kind 1.
Takhlie_Lookup *New_Box_Lookup(QWidget *parent);
// The collector: code and name of a current collector (S_Tahsildar); picks
// from list kind 3.
Takhlie_Lookup *New_Collector_Lookup(QWidget *parent);

namespace Takhlie_Hooks {
// The list the lookups pick from: the key picked, or 0. Unset: the list
// window of the kind in pick mode.
inline std::function<long(QWidget *owner, long noeForm)> Picker;
} // namespace Takhlie_Hooks
