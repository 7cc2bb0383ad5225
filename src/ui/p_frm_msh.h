// The grid's print preview window: the grid as a report, with the
// program's heading and page numbers.
#pragma once
#include "ui/frmprint.h"

class QAbstractItemView;
class QPrinter;

class P_frm_MSH : public Print_Preview
{
    Q_OBJECT
public:
    explicit P_frm_MSH(QPrinter *printer, QWidget *parent = nullptr);
    void Init(QAbstractItemView *oGrid, const QString &oCaption, bool TransBack, int oLandscape);
private:
    QPrinter *printer_;
};
