// Filling a combo box from a statement.
#pragma once
#include "core/database.h"

class QComboBox;

// Fills `cbo` with the first column of the rows (after "همه موارد" when
// addAll); selects the first item when selectFirst is 1.
bool MDL_Fill_Combox(QComboBox *cbo, DbConn &c, int selectFirst, const QString &sql, const QVariant & = {},
                     bool addAll = false, const QVariantList &binds = {});
