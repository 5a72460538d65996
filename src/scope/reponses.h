#pragma once
// Reading what a scope answers: replies cut into items, curves converted,
// instrument numbers and integers, the debug log's number form, the model
// text of an identity.

#include "data/voies.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// Cuts a reply into items at `delimiteur` and, outside double quotes, at runs
// of blanks and control characters (dropped). Two delimiters in a row give
// an empty item, a delimiter at the very end an empty last item; a quoted
// item loses its quotes and a doubled quote inside stands for one.
QStringList DecoupeReponse(const QString& texte, QChar delimiteur);

// The same cut, one item at a time, without copying: an item is a view into
// the text, or into the cursor's own buffer for a quoted item (valid until
// the next call). The text must outlive the cursor.
class TCurseurReponse {
public:
    TCurseurReponse(QStringView texte, QChar delimiteur);
    // The next item; false when there is none left.
    bool Suivant(QStringView& item);

private:
    void passeBlancs();
    QStringView texte_;
    char16_t delimiteur_;
    qsizetype i_ = 0;
    bool videFinal_ = false;
    QString guillemets_;
};

// Step 12 of the waveform transfer: for i from 0 to nbrePoints - 1,
// valeurT[i] := (i - declenchement) x xInc, then curve item i (items cut at
// ",") read with `separateur` gives valeur[i] := (item - offset) x echelle +
// zero. A curve with fewer items throws Erreur with valeurT[i] written and
// valeur[i] not; an item that does not read throws EConvertError.
void ConvertitCourbe(QStringView courbe, int nbrePoints, int declenchement, double xInc,
                     double offset, double echelle, double zero, QChar separateur,
                     VecteurOsc& valeur, VecteurOsc& valeurT);

// An instrument number: the first "." becomes the locale separator, then
// the strict locale conversion. Throws EConvertError.
double LitNombrePoint(const QString& texte);

// A decimal integer (optional sign, digits, nothing else). Throws EConvertError.
int LitEntier(const QString& texte);

// A real in the debug log's scientific form, 23 characters wide:
// " 2.50000000000000E+0000", "-1.00000000000000E-0003".
QString FormatJournal(double x);

// The model text of an identity reply ("*IDN?"): from just after the first
// comma, (first colon - first comma - 3) characters, positions counted from
// 1; from the first character when there is no comma; empty when that
// count is not positive.
QString ExtraitNomScope(const QString& identite);
