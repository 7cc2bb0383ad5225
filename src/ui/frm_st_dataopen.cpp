/*
 * Shows a small window naming Con_Server while a caller-supplied open routine runs, and returns
 * that routine's result. The routine is started by timers from inside the modal loop rather than
 * called directly, so the window is up before the work begins.
 */
#include "ui/frm_st_dataopen.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frm_ST_DataOpen::frm_ST_DataOpen(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_ST_DataOpen"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("در حال اتصال به سرور ..."));
    auto *v = new QVBoxLayout(this);
    auto *fixed = new QLabel(QStringLiteral("SQL Servers:"), this);
    lbl = new QLabel(Con_Server, this);
    lbl->setObjectName(QStringLiteral("lbl"));
    v->addWidget(fixed);
    v->addWidget(lbl);
    setMinimumWidth(320);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, sknForm);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // With no Open routine set, Result becomes false; accept then ends the modal loop that
        // Show_Modal is waiting in.
        Result = Open ? Open() : false;
        accept();
    });
}

bool Show_frm_ST_DataOpen(const std::function<bool()> &open)
{
    // Without a widget application no dialog can be built, so the routine simply runs inline.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return open();
    frm_ST_DataOpen w;
    w.Open = open;
    // This queued call fires only once Show_Modal's loop runs, then Timer1 adds 1 ms; a window
    // closed before that leaves Result false.
    QTimer::singleShot(0, &w, [&w] { w.Timer1->start(); });
    Show_Modal(&w);
    return w.Result;
}
