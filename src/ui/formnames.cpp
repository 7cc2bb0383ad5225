/*
 * Looks up form widgets by objectName. A widget that carries the index property counts as a
 * control-array element, and one without it counts as a single control.
 */
#include "ui/formnames.h"
#include <algorithm>

QWidget *Array_Item(const QWidget *form, const QString &name, int index)
{
    if (!form)
        return nullptr;
    // findChildren searches recursively, so elements inside group boxes and frames are found too.
    // If two widgets share an index, the first one found wins.
    const auto all = form->findChildren<QWidget *>(name);
    for (QWidget *w : all) {
        const QVariant v = w->property(ARRAY_INDEX_PROPERTY);
        if (v.isValid() && v.toInt() == index)
            return w;
    }
    return nullptr;
}

QList<QWidget *> Array_Items(const QWidget *form, const QString &name)
{
    QList<QWidget *> out;
    if (!form)
        return out;
    for (QWidget *w : form->findChildren<QWidget *>(name))
        if (w->property(ARRAY_INDEX_PROPERTY).isValid())
            out << w;
    // std::sort is not stable, so elements with equal indexes come back in no set order.
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) {
        return a->property(ARRAY_INDEX_PROPERTY).toInt() < b->property(ARRAY_INDEX_PROPERTY).toInt();
    });
    return out;
}

int Array_Index(const QWidget *w)
{
    if (!w)
        return -1;
    const QVariant v = w->property(ARRAY_INDEX_PROPERTY);
    return v.isValid() ? v.toInt() : -1;
}

QWidget *Form_Control(const QWidget *form, const QString &name)
{
    if (!form)
        return nullptr;
    // A widget carrying the index property is skipped even when it is the only one with that name,
    // so an array element never stands in for a single control.
    for (QWidget *w : form->findChildren<QWidget *>(name))
        if (!w->property(ARRAY_INDEX_PROPERTY).isValid())
            return w;
    return nullptr;
}
