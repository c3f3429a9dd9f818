#pragma once
// The files an accepted open dialog that takes several files was given. The dialog itself gives
// only the names its list has selected: a name typed among several ("a.dat" "b.bmp"), one its
// filter does not list or one that is not there, is left out without a word. Here every name
// typed counts, in the order typed after the selected ones, each as a full path (relative names
// in the dialog's folder, the default suffix added where a name has none); whether each is there
// and fit is for the caller to say.
#include <QStringList>

class QFileDialog;

QStringList ChosenFiles(const QFileDialog& dialog);

// The names of a file-name field: each name between double quotes when there are any, else the
// whole text (blanks around it removed); empty names are left out.
QStringList TypedFileNames(const QString& field);
