#pragma once
// Text forms of the TDS programmer interface: the NR3 number form of the
// replies, the cutting of a message into commands and the matching of
// header mnemonics in their short and long forms.

#include <QString>
#include <QStringList>

#include <optional>

// NR3 form as the TDS 1000/2000 writes it: one digit, a point, at least one
// more digit, "E" and the exponent without "+" or leading zeros ("1.0E3",
// "2.5E-4", "-4.0E-7", "0.0E0"); at most `chiffres` significant digits,
// trailing zeros dropped. A value that is not finite gives 9.9E37, the
// scope's "no value".
QString Nr3(double x, int chiffres = 6);

// Cuts a text at `separateur`, outside double quotes (a doubled quote
// inside a quoted string stays inside it). Pieces are not trimmed.
QStringList DecoupeHorsGuillemets(const QString& texte, QChar separateur);

// Does the mnemonic `mot` (any case) name the node `modele`? The model is
// written as in the programmer manual: the upper-case part is the short
// form, the whole word the long form ("MEASUrement" accepts MEASU,
// MEASUR... up to MEASUREMENT). A model ending in "<n>" needs a channel
// number 1 or 2 ("CH<n>" accepts CH1 and CH2; the number goes to *numero);
// a model ending in "[1]" accepts an optional suffix 1 ("SOUrce[1]").
bool NoeudCorrespond(const QString& mot, const QString& modele, int* numero = nullptr);

// Arguments of a set command: ON, OFF or a number (non-zero is on); a real
// in the C form whatever the process's locale; an integer (a real rounded,
// at most 1e9 in magnitude); a channel named as `modele` says ("CH<n>",
// "CHANnel<n>", "C<n>"). None when the text is not one.
std::optional<bool> LitBooleen(const QString& texte);
std::optional<double> LitReel(const QString& texte);
std::optional<int> LitEntierArgument(const QString& texte);
std::optional<int> LitVoieArgument(const QString& texte,
                                   const QString& modele = QStringLiteral("CH<n>"));

// Header text of a node in a reply: long form ("MEASUREMENT") or short form
// ("MEASU"); "<n>" becomes the channel number and "[1]" is dropped.
QString NomNoeud(const QString& modele, bool longue, int numero);
