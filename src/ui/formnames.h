// The naming contract of the forms: single controls are found by their
// objectName; a control array is a set of widgets sharing one objectName
// and told apart by the integer property "Index".
#pragma once
#include <QList>
#include <QString>
#include <QWidget>

constexpr const char *ARRAY_INDEX_PROPERTY = "Index";

// Names a widget as element `index` of the control array `name`.
template <class W> W *Set_Array(W *w, const QString &name, int index)
{
    w->setObjectName(name);
    w->setProperty(ARRAY_INDEX_PROPERTY, index);
    return w;
}

// Element `index` of the array `name` on `form`, or nullptr.
QWidget *Array_Item(const QWidget *form, const QString &name, int index);
// Every element of the array `name`, ordered by index.
QList<QWidget *> Array_Items(const QWidget *form, const QString &name);
// The array index of a widget, or -1 when it is no array element.
int Array_Index(const QWidget *w);
// A single control by name, or nullptr.
QWidget *Form_Control(const QWidget *form, const QString &name);

template <class W> W *Array_As(const QWidget *form, const QString &name, int index)
{
    return qobject_cast<W *>(Array_Item(form, name, index));
}
