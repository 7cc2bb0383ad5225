// The catalogue of list kinds: every list kind the program knows, with the
// title the list window shows after "حذف و اصلاح " and the rights name
// (the command-catalogue key) that guards it.
#pragma once
#include <QString>
#include <vector>

struct List_Kind
{
    long kind = 0;
    const char *title = "";      // empty: the kind has no title
    // The command-catalogue key a user must be granted. Empty, or a key the
    // catalogue lacks: the kind opens in service mode only (kind 11 opens
    // for everyone).
    const char *rightName = "";
};

// Every entry of the catalogue, in kind order.
const std::vector<List_Kind> &List_Kinds();

// The title of a kind, or an empty text for a kind without one.
QString Mdl_Form_Title(long noeForm);
// The rights name of a kind, or an empty text for a kind without one.
QString List_Kind_Right_Name(long noeForm);
