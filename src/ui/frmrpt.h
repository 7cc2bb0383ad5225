// The report window: the preview of one report run.
#pragma once
#include "ui/frmprint.h"

struct Report_Run;

class frmRPT : public Print_Preview
{
    Q_OBJECT
public:
    frmRPT(QPrinter *printer, Report_Run *run, QWidget *parent = nullptr);
private:
    Report_Run *run_;
};
