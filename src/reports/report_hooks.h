// Seams of the report windows: what a test answers in place of a window
// that would wait for a user.
#pragma once
#include <functional>

class QWidget;
struct Report_Request;

namespace Report_Hooks {
// The record picker of a filter row's "..." button: (owner, list kind,
// current code) -> the code picked, 0 for none. Unset: the list window in
// select mode.
inline std::function<long(QWidget *, int, long)> Record_Picker;
// Replaces the report runner for the report windows (tests record the
// request). Unset: Mdl_Report_Show.
inline std::function<void(QWidget *, Report_Request &)> Show_Report;
} // namespace Report_Hooks
