// The Qt headers that nearly every test program and benchmark includes, precompiled once
// for all of them. Only headers from outside the project belong here: a
// change to one of the project's own headers must not rebuild every test.
#include <QtTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <functional>
#include <memory>
