#pragma once
// The instrument queries and the waveform transfer of the main window,
// without widgets: every exchange goes through the control and is written
// to the debug log.

#include "data/voies.h"
#include "instrument/famillescope.h"

#include <QByteArray>

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class TTvc;
class TJournal;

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

// The two channels the modes use, as the scope numbers them: CH1 and CH2
// unless the settings choose another pair of a four-channel scope.
struct TPaireVoies {
    int premiere = 1;
    int seconde = 2;
};

// "3,4" (or "3;4", "3 4"): two different channels from 1 to 4; none
// otherwise.
std::optional<TPaireVoies> LitPaireVoies(const QString& texte);

// The family for an identity: the one `imposee` names when given (the
// settings' key), else the one that recognises the identity. Null with the
// reason in `*raison` (the settings' name unknown, or
// MessageFamilleInconnue).
const TFamilleScope* ChoixFamille(const QString& identite, const QString& imposee,
                                  QString* raison = nullptr);

class TSessionInstrument {
public:
    TSessionInstrument(TTvc& tvc, TJournal& journal);

    // The family that the exchanges speak; the TDS until another is set.
    const TFamilleScope& Famille() const { return *famille_; }
    // `identite`: the scope's reply to *IDN?, which a family may read to
    // tell its models apart.
    void FixeFamille(const TFamilleScope& famille, const QString& identite = {}) {
        famille_ = &famille.PourIdentite(identite);
        identite_ = identite;
    }
    // The identity of the scope as its family was set; empty when unknown.
    const QString& Identite() const { return identite_; }
    // Asks *IDN? of the scope just opened and sets its family: the one
    // `imposee` names when given (the settings' key), else the one that
    // recognises the identity. Returns the identity, without the "*IDN "
    // header a scope whose headers are on gives it. Erreur when the scope
    // does not answer, when `imposee` names no family, or when no family
    // recognises the identity (MessageFamilleInconnue).
    QString Identifie(const QString& imposee = {});

    // The modes' channels 1 and 2 as the scope numbers them.
    const TPaireVoies& Paire() const { return paire_; }
    void FixePaire(const TPaireVoies& paire) { paire_ = paire; }
    int VoieScope(int voie) const { return voie == 2 ? paire_.seconde : voie == 1 ? paire_.premiere : voie; }

    // The session set-up of the family, sent when an acquisition mode is
    // entered (for the TDS: replies without headers, ASCII curves, points 1
    // to 2500). No reply is read; a failure of the control is passed on.
    void MiseEnPlace();

    // The reply to `commande`; empty when the query failed. Only a failed
    // log write (EFileError) is passed on.
    QString GetString(const QString& commande);
    // Why the last query got no reply (the control's message); empty when
    // it got one.
    const QString& DerniereErreur() const { return derniereErreur_; }
    // The reply as a number; NaN when it is empty, does not convert or is
    // larger than 1e37 in magnitude (9.9E37 is the instrument's "no value").
    double GetFloat(const QString& commande);
    // A setting sent to the scope, written to the log first; a failure of
    // the control is passed on.
    void Envoie(const QString& commande);
    // The reply to `commande` as the bytes that came, for a binary block:
    // never decoded as text. A failure is thrown as Erreur.
    QByteArray GetOctets(const QString& commande);

    // Channel `v` of the modes (1 or 2) is displayed.
    bool active(int v);
    // Volts per division of channel `v` of the modes, seconds per division;
    // NaN without a usable reply.
    double Sensibilite(int v);
    double BaseDeTemps();
    // One measurement of channel `v` of the modes; NaN when there is none.
    double Mesure(int v, const TMesureDemandee& m);
    // The same, checked (TFamilleScope::MesureVerifiee).
    double MesureVerifiee(int v, const TMesureDemandee& m);
    // Reads the displayed waveform of channel `aVoie` of the modes. A failure before the
    // conversion (source selection, preamble) is thrown as Erreur; a failure
    // during the conversion is logged and the read returns normally.
    // At most 5001 samples are stored: `nbrePoints` is the number announced
    // by the instrument, limited to 0..5001.
    void LitVoie(int aVoie, VecteurOsc& valeur, VecteurOsc& valeurT, double& mini, double& maxi,
                 int& nbrePoints, double& xInc);

    TTvc& tvc() { return tvc_; }
    TJournal& journal() { return journal_; }

private:
    TTvc& tvc_;
    TJournal& journal_;
    QString derniereErreur_;
    const TFamilleScope* famille_;
    QString identite_;
    TPaireVoies paire_;
};
