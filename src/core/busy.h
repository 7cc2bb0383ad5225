// The busy (hourglass) mouse pointer for as long as the object lives;
// nothing in a program without windows.
#pragma once
#include <QCursor>
#include <QGuiApplication>

class Busy_Pointer
{
public:
    // showNow: let the window system draw the pointer before the work starts.
    explicit Busy_Pointer(bool showNow = false)
        : on_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (!on_)
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (showNow)
            QCoreApplication::processEvents();
    }
    ~Busy_Pointer()
    {
        if (on_)
            QGuiApplication::restoreOverrideCursor();
    }
    Busy_Pointer(const Busy_Pointer &) = delete;
    Busy_Pointer &operator=(const Busy_Pointer &) = delete;

private:
    bool on_;
};
