// The connecting window: shown while a connection is opened.
#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

class frm_ST_DataOpen : public QDialog
{
    Q_OBJECT
public:
    explicit frm_ST_DataOpen(QWidget *parent = nullptr);
    std::function<bool()> Open; // run once the window is up
    bool Result = false;
    QLabel *lbl = nullptr;
    QTimer *Timer1 = nullptr;
};

// Runs `open` in the connecting window (directly without a windowed
// application); its result, false when the window closed before it ran.
bool Show_frm_ST_DataOpen(const std::function<bool()> &open);
