#pragma once
// Number reading and writing shared by the whole program: the locale
// separator, the general format with P significant digits, SI prefixes,
// the phase angle and the floor.

#include "data/erreurs.h"

#include <QChar>
#include <QString>
#include <QStringView>

// The decimal separator of the user's locale, read once from the system
// locale; tests and the command line may set it.
QChar SeparateurDecimal();
void FixeSeparateurDecimal(QChar separateur);

// Phase unit of Angle and of every phase label: true degrees, false radians.
extern bool AngleDegre;

// SI prefix letters indexed 0..18; index 9 is "no prefix" (power 3*(i-9)).
// Entries 0 and 18 are never shown.
inline constexpr int PrefixeAucun = 9;
extern const QChar Prefixes[19];

// The general number format: |x| rounded to `chiffres` significant digits
// (ties and above rounding away from zero, on the exact binary value),
// trailing zeros removed, fixed notation for exponents -3..chiffres and
// scientific notation ("1.234E-5") otherwise.
QString FormatGeneral(double x, int chiffres, QChar separateur);
// The same text as bytes, for the file writers: written into `sortie`, which
// has room for FormatGeneralMaxi bytes; returns the length.
inline constexpr int FormatGeneralMaxi = 80;
int FormatGeneralOctets(char* sortie, double x, int chiffres, char separateur);
// Plain real-to-text conversion: 15 digits, locale separator.
QString FloatToStr(double x);

// Reads a number typed by the user; a point or a comma is accepted as
// the decimal separator. Throws EConvertError.
double LitNombre(const QString& texte);
// Reads a number with the given separator only, under the strict grammar
// [spaces] [sign] digits [sep digits] [(E|e) [sign] digits] [spaces].
// Throws EConvertError.
double ConvertitNombre(QStringView texte, QChar separateur);

// 7 significant digits, always with a point.
QString NombreToStrPoint(double x);
// The same text as bytes (FormatGeneralMaxi at most); returns the length.
int NombreToStrPointOctets(char* sortie, double x);
// Value with SI prefix and unit, 7 significant digits: "12.5 mV".
QString FormatPrefixe(const QString& unite, double x);
// Same scaling with a chosen number of digits; `echelle` false keeps the
// value unscaled (angles). Shared with the channel labels.
QString FormatPrefixeChiffres(const QString& unite, double x, int chiffres, bool echelle = true);
// The same with a chosen decimal separator (a point for the files).
QString FormatPrefixeChiffres(const QString& unite, double x, int chiffres, bool echelle,
                              QChar separateur);

// Largest whole number not above x; NaN passes through.
double Plancher(double x);
// Phase of the point (x, y) in (-180, 180] degrees or (-pi, pi] radians.
// Throws EInvalidOp for the origin.
double Angle(double y, double x);

// 10 to the power of the decade of |x| (x non-zero and finite).
double Decade(double x);
// The leading digit of |x| in its decade `decade` (whole, 0 .. 10). A value
// of the 1-2-5 series or of any digit counts as that digit although its
// quotient by the decade may fall a hair below it (0.3 / 0.1 is
// 2.9999999999999996): a relative tolerance far below any real difference.
double ChiffreDeTete(double x, double decade);
