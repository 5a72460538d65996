#pragma once
// Qt's own texts (the file dialog's "Enregistrer", "Annuler", "Voir
// dans", the standard buttons) in the desktop's language. The program's own
// texts are French; Qt's dialogs follow them on a French desktop, from the
// translations Debian installs with Qt (package qt6-translations-l10n).

#include <QLocale>

// Loads Qt's French translation when `locale` is French, once for the whole
// program; true when a translation is in use.
bool InstalleTraductionQt(const QLocale& locale = QLocale::system());
