#pragma once
// The translation context of the program's texts. Each text of the
// interface is written in French, as Ondaxis::tr("texte") (or
// QT_TRANSLATE_NOOP("Ondaxis", "texte") where a table holds it, translated
// where it is shown), and comes out in the language installed by
// InstalleLangue (data/traduction.h). One context for the whole program:
// a French text has one English text, wherever it shows.

#include <QCoreApplication>

struct Ondaxis {
    Q_DECLARE_TR_FUNCTIONS(Ondaxis)
};
