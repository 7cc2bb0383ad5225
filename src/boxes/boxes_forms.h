// The forms of the boxes library, registered under their names for the
// menus, the shortcut bar and the list window's New and Edit.
#pragma once

void Register_Boxes_Forms();
