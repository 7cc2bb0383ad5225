// A window showing the entry controls at work.
#pragma once

class QWidget;

// A new top-level window with a date, a national-code and an amount entry;
// the caller shows it and owns it.
QWidget *Create_Controls_Demo();
