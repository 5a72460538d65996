// The Siglent SDS1000X-E / SDS2000X family: the exchanges of Siglent's
// "Digital Oscilloscopes Series Programming Guide" (PG01-E02D), binary
// curves (C<n>:WF? DAT2) scaled from the channel's settings.

#include "scope/famillesiglent.h"

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "transport/blocbinaire.h"
#include "scope/echange.h"
#include "scope/reponses.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace {

bool Chiffre(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The factor of a unit suffix, with its SI prefix: "V", "S", "Hz", "Sa/s"
// (guide: VOLT_DIV "V", TIME_DIV "S", SAMPLE_RATE "GSa/s", TRIG_DELAY "ns",
// PARAMETER_VALUE "Hz"); 1 for no suffix, none for anything else.
std::optional<double> FacteurUnite(QStringView suffixe) {
    if (suffixe.isEmpty()) return 1.0;
    static const char* const unites[] = {"V", "S", "s", "Hz", "HZ", "Sa/s", "pts"};
    for (const char* u : unites)
        if (suffixe == QLatin1String(u)) return 1.0;
    struct Prefixe {
        char16_t lettre;
        double facteur;
    };
    static constexpr Prefixe prefixes[] = {{u'p', 1e-12},     {u'n', 1e-9}, {u'u', 1e-6},
                                           {u'\u00b5', 1e-6}, {u'm', 1e-3}, {u'k', 1e3},
                                           {u'K', 1e3},       {u'M', 1e6},  {u'G', 1e9}};
    const QStringView unite = suffixe.sliced(1);
    for (const Prefixe& p : prefixes) {
        if (suffixe.front() != QChar(p.lettre)) continue;
        for (const char* u : unites)
            if (unite == QLatin1String(u)) return p.facteur;
    }
    return std::nullopt;
}

// The error of one of the replies that the conversion needs.
Erreur ReponseIllisible(const QString& requete, const QString& reponse) {
    if (reponse.trimmed().isEmpty())
        return Erreur(QStringLiteral("réponse vide à « %1 ».").arg(requete));
    return Erreur(
        QStringLiteral("réponse illisible à « %1 » : « %2 ».").arg(requete, MontreReponse(reponse, 40)));
}

double ValeurPreambule(const QString& requete, const QString& reponse, bool positive) {
    const std::optional<double> x = NombreSiglent(reponse);
    if (!x) throw ReponseIllisible(requete, reponse);
    if (std::fabs(*x) > 1e37 || (positive && !(*x > 0)))
        throw Erreur(
            QStringLiteral("valeur impossible à « %1 » : « %2 ».").arg(requete, MontreReponse(reponse, 40)));
    return *x;
}

} // namespace

std::optional<double> NombreSiglent(const QString& reponse) {
    // The value is the last word: after the header when there is one. A
    // unit may follow after a blank ("C1:VDIV 200E-3 V", guide, COMM_HEADER): the
    // word before it then goes with it.
    QString t = reponse.trimmed();
    const auto debutDernierMot = [&t]() {
        qsizetype debut = t.size();
        while (debut > 0 && !t[debut - 1].isSpace())
            --debut;
        return debut;
    };
    qsizetype debut = debutDernierMot();
    if (debut > 0 && t[debut].isLetter() && FacteurUnite(QStringView(t).sliced(debut))) {
        const QString unite = t.mid(debut);
        t = t.left(debut).trimmed() + unite;
        debut = debutDernierMot();
    }
    const QStringView mot = QStringView(t).sliced(debut);
    const qsizetype n = mot.size();
    qsizetype i = 0;
    if (i < n && (mot[i] == QLatin1Char('+') || mot[i] == QLatin1Char('-'))) ++i;
    qsizetype chiffres = 0;
    for (; i < n && Chiffre(mot[i]); ++i)
        ++chiffres;
    if (i < n && mot[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n && Chiffre(mot[i]); ++i)
            ++chiffres;
    }
    if (chiffres == 0) return std::nullopt;
    // An exponent only when digits follow the E; otherwise the E would be
    // no unit of ours and the suffix refuses it.
    if (i < n && (mot[i] == QLatin1Char('E') || mot[i] == QLatin1Char('e'))) {
        qsizetype k = i + 1;
        if (k < n && (mot[k] == QLatin1Char('+') || mot[k] == QLatin1Char('-'))) ++k;
        if (k < n && Chiffre(mot[k])) {
            i = k;
            while (i < n && Chiffre(mot[i]))
                ++i;
        }
    }
    const std::optional<double> facteur = FacteurUnite(mot.sliced(i));
    if (!facteur) return std::nullopt;
    bool ok = false;
    // The C locale: the instrument writes a point whatever the process's.
    const double x = QLocale::c().toDouble(mot.first(i), &ok) * *facteur;
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

TPreambuleSiglent LitPreambuleSiglent(const QString& vdiv, const QString& ofst, const QString& tdiv,
                                      const QString& sara, const QString& trdl) {
    TPreambuleSiglent p;
    p.voltsDiv = ValeurPreambule(QStringLiteral("VDIV?"), vdiv, true);
    p.decalage = ValeurPreambule(QStringLiteral("OFST?"), ofst, false);
    p.secondesDiv = ValeurPreambule(QStringLiteral("TDIV?"), tdiv, true);
    p.echantillonnage = ValeurPreambule(QStringLiteral("SARA?"), sara, true);
    p.retard = ValeurPreambule(QStringLiteral("TRDL?"), trdl, false);
    return p;
}

int PasSiglent(const TPreambuleSiglent& p) {
    const double points = DivisionsSiglent * p.secondesDiv * p.echantillonnage;
    if (!(points > TailleVecteur)) return 1;
    const double pas = std::ceil(points / TailleVecteur);
    return pas >= 1e9 ? 1000000000 : static_cast<int>(pas);
}

QByteArray DonneesCourbeSiglent(const QByteArray& reponse) {
    TReglesBloc regles;
    regles.maxi = TailleVecteur; // one byte a sample
    regles.indefiniAdmis = false;
    regles.finLigneExigee = true;
    const qsizetype diese = reponse.indexOf('#');
    if (diese < 0) return LitBlocBinaire(reponse, regles); // its "absent" error
    // Guide, WAVEFORM: "C1:WF DAT2," with the headers, "DAT2," without.
    const QByteArray prefixe = reponse.left(diese);
    if (!prefixe.isEmpty() && !prefixe.endsWith("DAT2,"))
        throw Erreur(QStringLiteral("Bloc binaire précédé de « %1 » au lieu de « C<n>:WF DAT2, ».")
                         .arg(MontreOctets(prefixe.left(24)) +
                              (prefixe.size() > 24 ? QStringLiteral("…") : QString())));
    regles.debut = diese;
    // The guide's example ends its data with two LF ("0A 0A"): the second
    // one is dropped when the block's own length says where the data end.
    QByteArray r = reponse;
    const qsizetype taille = r.size();
    if (diese + 1 < taille && r[diese + 1] >= '1' && r[diese + 1] <= '9') {
        const int chiffres = r[diese + 1] - '0';
        if (diese + 2 + chiffres <= taille) {
            qsizetype longueur = 0;
            bool lisible = true;
            for (int k = 0; k < chiffres && lisible; ++k) {
                const char c = r[diese + 2 + k];
                lisible = c >= '0' && c <= '9';
                longueur = longueur * 10 + (c - '0');
            }
            const qsizetype fin = diese + 2 + chiffres + longueur;
            if (lisible && taille == fin + 2 && r[fin] == '\n' && r[fin + 1] == '\n') r.chop(1);
        }
    }
    return LitBlocBinaire(r, regles);
}

int ConvertitCourbeSiglent(const QByteArray& donnees, const TPreambuleSiglent& p, int pas,
                           VecteurOsc& valeur, VecteurOsc& valeurT) {
    // Guide, WAVEFORM: the codes are signed bytes (the guide says a byte
    // above 127 "should minus 255", one off from the two's complement that
    // its own example "FC" = -4 needs: 256 is taken away here);
    // voltage = code x (vdiv / 25) - voffset, and the first point is at
    // -(timebase x grid / 2) from the screen's centre, which TRDL places.
    const int n = EchantillonsDansVecteur(donnees, TCodageEchantillons::Signe8, valeur);
    const double echelle = p.voltsDiv / CodesParDivisionSiglent;
    const double debut = p.retard - p.secondesDiv * DivisionsSiglent / 2;
    const double intervalle = pas / p.echantillonnage;
    for (int i = 0; i < n; ++i) {
        valeur[i] = valeur[i] * echelle - p.decalage;
        valeurT[i] = debut + i * intervalle;
    }
    return n;
}

TMesureSiglent LitMesureSiglent(const QString& reponse) {
    const QString requete = QStringLiteral("PAVA?");
    const QString t = reponse.trimmed();
    if (t.isEmpty()) throw ReponseIllisible(requete, reponse);
    // "C1:PAVA FREQ,..." with the headers (guide, PARAMETER_VALUE); the
    // header is the first word when it names the command.
    QString corps = t;
    const qsizetype espace = t.indexOf(QLatin1Char(' '));
    if (espace > 0) {
        const QString entete = t.left(espace);
        if (entete.contains(QLatin1Char(':')) ||
            entete.compare(QLatin1String("PAVA"), Qt::CaseInsensitive) == 0 ||
            entete.compare(QLatin1String("PARAMETER_VALUE"), Qt::CaseInsensitive) == 0)
            corps = t.mid(espace + 1);
    }
    const QStringList items = corps.split(QLatin1Char(','));
    if (items.size() != 2) throw ReponseIllisible(requete, reponse);
    TMesureSiglent m;
    m.item = items[0].trimmed();
    const QString valeur = items[1].trimmed();
    if (m.item.isEmpty() || valeur.isEmpty()) throw ReponseIllisible(requete, reponse);
    for (const QChar c : m.item)
        if (!c.isLetterOrNumber()) throw ReponseIllisible(requete, reponse);
    // "****": the scope cannot measure.
    if (valeur.count(QLatin1Char('*')) == valeur.size()) return m;
    const std::optional<double> x = NombreSiglent(valeur);
    if (!x) throw ReponseIllisible(requete, reponse);
    if (std::fabs(*x) <= 1e37) m.valeur = *x;
    return m;
}

QString ItemSiglent(TTypeMesure type) {
    // Guide, PARAMETER_VALUE: the items of the catalogue's thirteen types.
    switch (type) {
    case TTypeMesure::Frequence:
        return QStringLiteral("FREQ");
    case TTypeMesure::Periode:
        return QStringLiteral("PER");
    case TTypeMesure::Moyenne:
        return QStringLiteral("MEAN");
    case TTypeMesure::MoyenneCycle:
        return QStringLiteral("CMEAN");
    case TTypeMesure::CreteACrete:
        return QStringLiteral("PKPK");
    case TTypeMesure::Efficace:
        return QStringLiteral("RMS");
    case TTypeMesure::EfficaceCycle:
        return QStringLiteral("CRMS");
    case TTypeMesure::Minimum:
        return QStringLiteral("MIN");
    case TTypeMesure::Maximum:
        return QStringLiteral("MAX");
    case TTypeMesure::Montee:
        return QStringLiteral("RISE");
    case TTypeMesure::Descente:
        return QStringLiteral("FALL");
    case TTypeMesure::LargeurPos:
        return QStringLiteral("PWID");
    case TTypeMesure::LargeurNeg:
        return QStringLiteral("NWID");
    }
    return {};
}

namespace {

// The model of a Siglent scope's identity ("SDS2104X Plus"), none for any
// other: the maker, "Siglent Technologies" ("SIGLENT" on older firmware),
// then a model starting "SDS".
std::optional<QString> ModeleSDS(const QString& identite) {
    const QStringList champs = identite.split(QLatin1Char(','));
    if (champs.size() < 2 ||
        !champs[0].trimmed().startsWith(QLatin1String("SIGLENT"), Qt::CaseInsensitive) ||
        !champs[1].trimmed().startsWith(QLatin1String("SDS"), Qt::CaseInsensitive))
        return std::nullopt;
    return champs[1].trimmed();
}

class TFamilleSiglent final : public TFamilleScope {
public:
    QString Code() const override { return QStringLiteral("SIGLENT"); }
    QString Nom() const override { return QStringLiteral("Siglent SDS1000X-E/SDS2000X"); }
    QString Fabricant() const override { return QStringLiteral("Siglent"); }
    bool Reconnait(const QString& identite) const override {
        // "Siglent Technologies,SDS1202X-E,SDSMMEBX000001,8.2.6.1.37R9"
        // (guide, *IDN?); older firmware writes "SIGLENT". Only the SDS
        // oscilloscopes: not the maker's generators or meters, nor another
        // maker's scope built on the same design.
        //
        // The grid this family converts with (14 divisions, 25 codes a
        // division, C<n>:WF? DAT2) is that of the SDS1000X-E ("SDS1202X-E",
        // "SDS1104X-E") and SDS2000X ("SDS2304X") alone: the SDS2000X Plus,
        // SDS1000X HD and SDS800X HD have another waveform command set
        // (:WAVeform) and scaling, and are refused by name (ModeleNonServi).
        const std::optional<QString> modele = ModeleSDS(identite);
        static const QRegularExpression servis(QStringLiteral("^SDS(1\\d{3}X-E|2\\d{3}X)$"),
                                               QRegularExpression::CaseInsensitiveOption);
        return modele && servis.match(*modele).hasMatch();
    }
    QString ModeleNonServi(const QString& identite) const override {
        const std::optional<QString> modele = ModeleSDS(identite);
        if (!modele || Reconnait(identite)) return {};
        return QStringLiteral("Oscilloscope Siglent %1 non servi : Ondaxis lit, chez Siglent, "
                              "les SDS1000X-E et SDS2000X (les SDS2000X Plus, SDS1000X HD et "
                              "SDS800X HD ont d'autres commandes de courbe et une autre "
                              "échelle).")
            .arg(*modele);
    }
    int DivisionsHorizontales() const override { return DivisionsSiglent; }

    void MiseEnPlace(TEchangeScope& s) const override {
        // Guide, COMM_HEADER: replies without their header. The parsers
        // read the other forms too.
        s.EnvoieSansJournal(QStringLiteral("CHDR OFF"));
    }
    bool Affichee(TEchangeScope& s, int voie) const override {
        // Guide, TRACE: "C1:TRA ON" / "ON".
        return ValeurReponse(s.GetString(QStringLiteral("C%1:TRA?").arg(voie)))
                   .compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    }
    double Sensibilite(TEchangeScope& s, int voie) const override {
        return Nombre(s.GetString(QStringLiteral("C%1:VDIV?").arg(voie)));
    }
    double BaseDeTemps(TEchangeScope& s) const override {
        return Nombre(s.GetString(QStringLiteral("TDIV?")));
    }
    void LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                 TCourbeLue& c) const override;
    double Mesure(TEchangeScope& s, int voie, const TMesureDemandee& m) const override {
        if (!m.type) return std::numeric_limits<double>::quiet_NaN();
        const QString item = ItemSiglent(*m.type);
        const QString reponse = s.GetString(QStringLiteral("C%1:PAVA? %2").arg(voie).arg(item));
        try {
            const TMesureSiglent lue = LitMesureSiglent(reponse);
            if (lue.item.compare(item, Qt::CaseInsensitive) == 0 && lue.valeur) return *lue.valeur;
        } catch (const Erreur&) {
        }
        return std::numeric_limits<double>::quiet_NaN();
    }

    // Guide, TIME_DIV and VOLT_DIV: a number, the unit being optional.
    // Guide, OFFSET: the trace's position as a voltage; 0 puts its zero at
    // the centre, as the sweep wants. TRIG_SELECT: "TRSE EDGE,SR,C1,HT,OFF";
    // the reply without its header sets it back as it was. TRIG_MODE,
    // ARM_ACQUISITION and SAMPLE_STATUS: in SINGLE mode ARM takes one
    // acquisition; SAST? answers "Stop" once it is complete ("Ready",
    // "Armed", "Trig'd", "Auto" meanwhile).
    const TTextesBalayage& Textes() const override {
        static const TTextesBalayage t{QStringLiteral("TDIV %2"),
                                       QStringLiteral("C%1:VDIV %2"),
                                       QStringLiteral("C%1:OFST?"),
                                       QStringLiteral("C%1:OFST %2"),
                                       QStringLiteral("TRSE?"),
                                       QStringLiteral("TRSE %2"),
                                       QStringLiteral("EDGE,SR,C%1"),
                                       {QStringLiteral("TRMD SINGLE")},
                                       QStringLiteral("ARM"),
                                       QStringLiteral("SAST?"),
                                       QStringLiteral("Stop"),
                                       {QStringLiteral("TRMD AUTO")}};
        return t;
    }
    // Guide, COUPLING: "C1:CPL A1M" (AC, 1 MOhm); TRIG_LEVEL: "C1:TRLV
    // <volts>", the level of that source; SET50 puts it at the middle of
    // the signal.
    const TTextesNiveaux& TextesNiveaux() const override {
        static const TTextesNiveaux t{QStringLiteral("C%1:CPL?"),  QStringLiteral("C%1:CPL %2"),
                                      QStringLiteral("A1M"),       QStringLiteral("C%1:TRLV?"),
                                      QStringLiteral("C%1:TRLV %2"), {QStringLiteral("SET50")}};
        return t;
    }
    // Guide, OFFSET ranges of the SDS1000X-E: +-2 V up to 100 mV/div,
    // +-20 V up to 1 V/div, +-200 V above; the offset adds to the signal.
    double DecalageMaxi(double voltsDiv) const override {
        if (voltsDiv <= 0.1 * 1.001) return 2;
        if (voltsDiv <= 1 * 1.001) return 20;
        return 200;
    }
    double ValeurPosition(double volts, double) const override { return -volts; }
    std::optional<double> LitPosition(const QString& reponse) const override {
        const std::optional<double> x = NombreSiglent(reponse);
        if (x && std::fabs(*x) > 1e37) return std::nullopt;
        return x;
    }

private:
    static double Nombre(const QString& reponse) {
        const std::optional<double> x = NombreSiglent(reponse);
        if (!x || std::fabs(*x) > 1e37) return std::numeric_limits<double>::quiet_NaN();
        return *x;
    }
};

void TFamilleSiglent::LitVoie(TEchangeScope& s, int aVoie, VecteurOsc& valeur,
                              VecteurOsc& valeurT, TCourbeLue& c) const {
    TLectureVoie lecture(s, aVoie);
    const QString n = QString::number(aVoie);
    // A query without reply is the control's failure, told as it is.
    const auto demande = [&](const QString& requete) {
        const QString reponse = s.GetString(requete);
        if (reponse.isEmpty() && !s.DerniereErreur().isEmpty())
            throw lecture.Echec(s.DerniereErreur());
        return reponse;
    };

    // Phase 1: the channel's settings, the sparsing and the block. A failure
    // is passed on; nothing is stored before the block has read.
    const QString vdiv = demande(QStringLiteral("C%1:VDIV?").arg(n));
    const QString ofst = demande(QStringLiteral("C%1:OFST?").arg(n));
    const QString tdiv = demande(QStringLiteral("TDIV?"));
    const QString sara = demande(QStringLiteral("SARA?"));
    const QString trdl = demande(QStringLiteral("TRDL?"));
    const TPreambuleSiglent p =
        lecture.Protege([&] { return LitPreambuleSiglent(vdiv, ofst, tdiv, sara, trdl); });
    const int pas = PasSiglent(p);
    lecture.EcranTemporel(p.secondesDiv, DivisionsSiglent);
    // The screen as the other families give it: 5 divisions on either side
    // of the trace's zero (the SDS shows 8 divisions; the modes expect 10).
    lecture.Ecran(c, p.voltsDiv,
                  {QStringLiteral("VDIV ") + FormatJournal(p.voltsDiv) + QStringLiteral(" ; OFST ") +
                       FormatJournal(p.decalage),
                   QStringLiteral("TDIV ") + FormatJournal(p.secondesDiv) +
                       QStringLiteral(" ; SARA ") + FormatJournal(p.echantillonnage) +
                       QStringLiteral(" ; TRDL ") + FormatJournal(p.retard)});
    // Guide, WAVEFORM_SETUP: every `pas`-th point from the first, at most
    // TailleVecteur of them: the curve fits the vectors and the reply stays
    // far under the transports' bound (5001 bytes and a 21-byte header).
    const QByteArray reponse = lecture.Protege([&] {
        s.Envoie(QStringLiteral("WFSU SP,%1,NP,%2,FP,0").arg(pas).arg(TailleVecteur));
        return s.GetOctets(QStringLiteral("C%1:WF? DAT2").arg(n));
    });

    // Phase 2: the block and the conversion. A block that does not read
    // stores nothing: it is logged and told, never shown as a curve.
    c.xInc = pas / p.echantillonnage;
    lecture.Convertit(c, valeurT,
                      {QStringLiteral("Xinc ") + FormatJournal(c.xInc) + QStringLiteral(" ; Pas ") +
                       QString::number(pas)},
                      [&] {
                          const QByteArray donnees = DonneesCourbeSiglent(reponse);
                          lecture.VerifieEcran(static_cast<int>(donnees.size()), c.xInc);
                          return ConvertitCourbeSiglent(donnees, p, pas, valeur, valeurT);
                      });
}

} // namespace

const TFamilleScope& FamilleSiglent() {
    static const TFamilleSiglent famille;
    return famille;
}
