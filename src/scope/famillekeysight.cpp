// The Keysight InfiniiVision 1000/2000/3000 X family (and the same scopes
// sold as Agilent): the exchanges of the "Keysight InfiniiVision 1000
// X-Series Oscilloscopes Programmer's Guide" (same forms in the 2000 X and
// 3000 X guides), binary curves in BYTE format.
//
// Replies of InfiniiVision scopes carry no header: the X series has no
// :SYSTem:HEADer command, a query's reply is its value alone, so nothing is
// sent for it at the set-up.

#include "scope/famillekeysight.h"

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/nombres.h"
#include "transport/blocbinaire.h"
#include "scope/famillescope.h"
#include "scope/echange.h"
#include "scope/reponses.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

double nan() {
    return std::numeric_limits<double>::quiet_NaN();
}

// The preamble's field names, for the messages.
const char* const NomsChamps[ChampsPreambuleKeysight] = {
    "format",     "type",      "points",     "count",   "xincrement",
    "xorigin",    "xreference", "yincrement", "yorigin", "yreference"};

} // namespace

// ---------------------------------------------------------------------------
// Parsers

TPreambuleKeysight LitPreambuleKeysight(const QString& reponse) {
    const QString texte = reponse.trimmed();
    if (texte.isEmpty())
        throw Erreur(QStringLiteral("Préambule de la courbe vide : l'oscilloscope n'a rien envoyé."));
    const QStringList champs = texte.split(QLatin1Char(','));
    if (champs.size() != ChampsPreambuleKeysight)
        throw Erreur(QStringLiteral("Préambule de la courbe incorrect : %1 %2 au lieu de %3.")
                         .arg(champs.size())
                         .arg(champs.size() > 1 ? QStringLiteral("champs") : QStringLiteral("champ"))
                         .arg(ChampsPreambuleKeysight));
    const auto illisible = [&champs](int k, const QString& attendu) {
        return Erreur(QStringLiteral("Préambule de la courbe illisible : %1 « %2 » n'est pas %3.")
                          .arg(QLatin1String(NomsChamps[k]), champs[k].trimmed(), attendu));
    };
    // NR1: an integer, its sign optional ("+1000").
    const auto entier = [&](int k) {
        try {
            return LitEntier(champs[k].trimmed());
        } catch (const EConvertError&) {
            throw illisible(k, QStringLiteral("un entier"));
        }
    };
    // NR3 ("+2.00000000E-07"), read without the process locale.
    const auto reel = [&](int k) {
        double x;
        try {
            x = LitNombrePoint(champs[k].trimmed());
        } catch (const EConvertError&) {
            throw illisible(k, QStringLiteral("un nombre"));
        }
        if (!std::isfinite(x)) throw illisible(k, QStringLiteral("un nombre fini"));
        return x;
    };
    TPreambuleKeysight p;
    p.format = entier(0);
    p.type = entier(1);
    p.points = entier(2);
    p.count = entier(3);
    p.xIncrement = reel(4);
    p.xOrigine = reel(5);
    p.xReference = entier(6);
    p.yIncrement = reel(7);
    p.yOrigine = reel(8);
    p.yReference = entier(9);
    if (p.points < 0 || p.points > TailleVecteur)
        throw Erreur(QStringLiteral("Préambule de la courbe incorrect : %1 points annoncés, entre 0 "
                                    "et %2 attendus.")
                         .arg(p.points)
                         .arg(TailleVecteur));
    if (!(p.xIncrement > 0))
        throw Erreur(QStringLiteral("Préambule de la courbe incorrect : intervalle entre points "
                                    "(xincrement) %1 au lieu d'une durée positive.")
                         .arg(champs[4].trimmed()));
    return p;
}

QByteArray DonneesCourbeKeysight(const QByteArray& reponse) {
    // :WAVeform:DATA: "#8" + 8 length digits + the bytes + NL; BYTE format
    // sends one byte a point, so a curve holds at most TailleVecteur bytes.
    TReglesBloc regles;
    regles.debut = -1;
    regles.maxi = TailleVecteur;
    regles.indefiniAdmis = false;
    regles.finLigneExigee = true;
    return LitBlocBinaire(reponse, regles);
}

int ConvertitCourbeKeysight(const QByteArray& reponse, const TPreambuleKeysight& p,
                            VecteurOsc& valeur, VecteurOsc& valeurT) {
    if (p.format != 0)
        throw Erreur(QStringLiteral("Courbe au format %1 au lieu de 0 (BYTE) : le préambule ne "
                                    "correspond pas à la mise en place (:WAV:FORM BYTE).")
                         .arg(p.format));
    const QByteArray donnees = DonneesCourbeKeysight(reponse);
    if (donnees.size() != p.points)
        throw Erreur(QStringLiteral("Courbe incohérente : %1 octets reçus pour %2 points annoncés "
                                    "par le préambule.")
                         .arg(donnees.size())
                         .arg(p.points));
    // The raw bytes first (EchantillonsDansVecteur refuses more than the
    // vector holds before writing), then each turned into volts in place.
    const int n = EchantillonsDansVecteur(donnees, TCodageEchantillons::NonSigne8, valeur);
    for (int i = 0; i < n; ++i) {
        valeur[i] = (valeur[i] - p.yReference) * p.yIncrement + p.yOrigine;
        valeurT[i] = (static_cast<double>(i) - p.xReference) * p.xIncrement + p.xOrigine;
    }
    return n;
}

double LitMesureKeysight(const QString& reponse) {
    const QString texte = reponse.trimmed();
    if (texte.isEmpty())
        throw Erreur(QStringLiteral("Mesure vide : l'oscilloscope n'a rien envoyé."));
    double x;
    try {
        x = LitNombrePoint(texte);
    } catch (const EConvertError&) {
        throw Erreur(QStringLiteral("Mesure illisible : « %1 » n'est pas un nombre.").arg(texte));
    }
    // +9.9E+37: "the value returned when a measurement cannot be made"
    // (guide, "Infinity Representation").
    if (!std::isfinite(x) || std::fabs(x) > 1e37) return nan();
    return x;
}

int LitRegistreKeysight(const QString& reponse) {
    const QString texte = reponse.trimmed();
    int v = -1;
    try {
        v = LitEntier(texte);
    } catch (const EConvertError&) {
        v = -1;
    }
    if (v < 0 || v > 65535)
        throw Erreur(QStringLiteral("Registre d'état illisible : « %1 » au lieu d'un entier de 0 à "
                                    "65535.")
                         .arg(texte));
    return v;
}

// ---------------------------------------------------------------------------
// The family

namespace {

// Each measurement type as the :MEASure subsystem asks it of channel n
// (1000 X guide, :MEASure commands). The interval CYCLe is "an integral
// number of cycles", DISPlay "the full screen" (the TDS MEAN and RMS are
// over the record); VRMS DC includes the offset, as the TDS RMS and CRMs
// do.
QString RequeteMesure(TTypeMesure type, int voie) {
    const QString source = QStringLiteral("CHAN%1").arg(voie);
    switch (type) {
    case TTypeMesure::Frequence:
        return QStringLiteral(":MEAS:FREQ? ") + source; // :MEASure:FREQuency
    case TTypeMesure::Periode:
        return QStringLiteral(":MEAS:PER? ") + source; // :MEASure:PERiod
    case TTypeMesure::Moyenne:
        return QStringLiteral(":MEAS:VAV? DISP,") + source; // :MEASure:VAVerage
    case TTypeMesure::MoyenneCycle:
        return QStringLiteral(":MEAS:VAV? CYCL,") + source;
    case TTypeMesure::CreteACrete:
        return QStringLiteral(":MEAS:VPP? ") + source; // :MEASure:VPP
    case TTypeMesure::Efficace:
        return QStringLiteral(":MEAS:VRMS? DISP,DC,") + source; // :MEASure:VRMS
    case TTypeMesure::EfficaceCycle:
        return QStringLiteral(":MEAS:VRMS? CYCL,DC,") + source;
    case TTypeMesure::Minimum:
        return QStringLiteral(":MEAS:VMIN? ") + source; // :MEASure:VMIN
    case TTypeMesure::Maximum:
        return QStringLiteral(":MEAS:VMAX? ") + source; // :MEASure:VMAX
    case TTypeMesure::Montee:
        return QStringLiteral(":MEAS:RIS? ") + source; // :MEASure:RISetime
    case TTypeMesure::Descente:
        return QStringLiteral(":MEAS:FALL? ") + source; // :MEASure:FALLtime
    case TTypeMesure::LargeurPos:
        return QStringLiteral(":MEAS:PWID? ") + source; // :MEASure:PWIDth
    case TTypeMesure::LargeurNeg:
        return QStringLiteral(":MEAS:NWID? ") + source; // :MEASure:NWIDth
    }
    return {};
}

class TFamilleKeysight final : public TFamilleScope {
public:
    QString Code() const override { return QStringLiteral("KEYSIGHT"); }
    QString Nom() const override { return QStringLiteral("Keysight InfiniiVision"); }
    QString Fabricant() const override { return QStringLiteral("Keysight"); }
    bool Reconnait(const QString& identite) const override {
        // *IDN? (guide, *IDN): "KEYSIGHT TECHNOLOGIES,<model>,<serial>,<sw>",
        // "AGILENT TECHNOLOGIES,..." on the scopes sold before 2014. Only
        // the InfiniiVision X models: DSO-X, MSO-X, DSOX, MSOX, EDUX.
        const QStringList champs = identite.split(QLatin1Char(','));
        if (champs.size() < 2) return false;
        const QString fabricant = champs[0].trimmed().toUpper();
        if (!fabricant.startsWith(QLatin1String("KEYSIGHT")) &&
            !fabricant.startsWith(QLatin1String("AGILENT")))
            return false;
        const QString modele = champs[1].trimmed().toUpper();
        for (const char* prefixe : {"DSO-X", "MSO-X", "DSOX", "MSOX", "EDUX", "EDU-X"})
            if (modele.startsWith(QLatin1String(prefixe))) return true;
        return false;
    }
    QString Modele(const QString& identite) const override {
        const QStringList champs = identite.split(QLatin1Char(','));
        return champs.size() > 1 ? champs[1].trimmed() : QString();
    }
    int DivisionsHorizontales() const override { return 10; }

    void MiseEnPlace(TEchangeScope& s) const override {
        // :WAVeform:FORMat BYTE, :WAVeform:UNSigned ON (the *RST state, set
        // again since the curve is read as unsigned bytes). The NORMal points
        // mode gives at most 1000 time buckets of the screen (:WAVeform:POINts
        // "must be an even divisor of 1,000" there); the MAXimum mode gives
        // the scope's record, decimated to :WAVeform:POINts, 5000 here (one
        // of the counts the guide lists for MAXimum and RAW): a finer curve
        // that the vectors still hold.
        for (const char* c : {":WAV:FORM BYTE", ":WAV:UNS ON", ":WAV:POIN:MODE MAX",
                              ":WAV:POIN 5000"})
            s.Envoie(QString::fromLatin1(c));
    }
    bool Affichee(TEchangeScope& s, int voie) const override {
        // :CHANnel<n>:DISPlay? gives 1 or 0.
        const QString reponse = s.GetString(QStringLiteral(":CHAN%1:DISP?").arg(voie)).trimmed();
        return reponse == QLatin1String("1") ||
               reponse.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    }
    double Sensibilite(TEchangeScope& s, int voie) const override {
        return s.GetFloat(QStringLiteral(":CHAN%1:SCAL?").arg(voie));
    }
    double BaseDeTemps(TEchangeScope& s) const override {
        return s.GetFloat(QStringLiteral(":TIM:SCAL?"));
    }
    void LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                 TCourbeLue& c) const override;
    double Mesure(TEchangeScope& s, int voie, const TMesureDemandee& m) const override {
        if (!m.type) return nan();
        const QString reponse = s.GetString(RequeteMesure(*m.type, voie));
        try {
            return LitMesureKeysight(reponse);
        } catch (const Erreur&) {
            return nan();
        }
    }

    // The vertical position is the channel's offset, in volts: the value at
    // the screen's centre (:CHANnel<n>:OFFSet). :TRIGger[:EDGE]:SOURce?
    // gives "CHAN1". The guide's "Polling Synchronization With Timeout":
    // :SINGle, then :OPERegister:CONDition? until its Run bit (bit 3) is
    // clear. :SINGle puts the X series in NORMal sweep (a trigger is
    // awaited); the sweep mode is set so beforehand and set back to AUTO
    // with :RUN at the end.
    const TTextesBalayage& Textes() const override {
        static const TTextesBalayage t{QStringLiteral(":TIM:SCAL %2"),
                                       QStringLiteral(":CHAN%1:SCAL %2"),
                                       QStringLiteral(":CHAN%1:OFFS?"),
                                       QStringLiteral(":CHAN%1:OFFS %2"),
                                       QStringLiteral(":TRIG:EDGE:SOUR?"),
                                       QStringLiteral(":TRIG:EDGE:SOUR %2"),
                                       QStringLiteral("CHAN%1"),
                                       {QStringLiteral(":TRIG:SWE NORM")},
                                       QStringLiteral(":SING"),
                                       QStringLiteral(":OPER:COND?"),
                                       QString(),
                                       {QStringLiteral(":TRIG:SWE AUTO"), QStringLiteral(":RUN")}};
        return t;
    }
    // :CHANnel<n>:COUPling AC|DC; :TRIGger[:EDGE]:LEVel <volts>;
    // :TRIGger:LEVel:ASETup puts the level at 50 % of the signal.
    const TTextesNiveaux& TextesNiveaux() const override {
        static const TTextesNiveaux t{QStringLiteral(":CHAN%1:COUP?"),
                                      QStringLiteral(":CHAN%1:COUP %2"),
                                      QStringLiteral("AC"),
                                      QStringLiteral(":TRIG:EDGE:LEV?"),
                                      QStringLiteral(":TRIG:EDGE:LEV %2"),
                                      {QStringLiteral(":TRIG:LEV:ASET")}};
        return t;
    }
    // The offset is the value at the screen's centre.
    double ValeurPosition(double volts, double) const override { return volts; }
    bool AcquisitionAchevee(const QString& reponse) const override {
        try {
            return (LitRegistreKeysight(reponse) & BitMarcheKeysight) == 0;
        } catch (const Erreur&) {
            return false;
        }
    }
};

void TFamilleKeysight::LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur,
                               VecteurOsc& valeurT, TCourbeLue& c) const {
    TLectureVoie lecture(s, voie);
    const QString n = QString::number(voie);
    // Phase 1: scale, source, preamble and block. A failure is passed on.
    // The modes show +-5 divisions around the trace's zero, as for the TDS
    // (the InfiniiVision screen has 8 vertical divisions around its offset;
    // the curve's volts are absolute, so the range only frames them).
    lecture.Ecran(c, s.GetFloat(QStringLiteral(":CHAN%1:SCAL?").arg(n)));
    lecture.EcranTemporel(BaseDeTemps(s), DivisionsHorizontales());
    lecture.Protege([&] { s.Envoie(QStringLiteral(":WAV:SOUR CHAN") + n); });
    QString textePreambule = s.GetString(QStringLiteral(":WAV:PRE?"));
    // A DSO-X 2022A has been seen answering "+0" alone, once, after an
    // acquisition: a preamble short of fields is asked again after *CLS,
    // and is an error that quotes it when it comes short again.
    const auto champs = [](const QString& texte) {
        return texte.trimmed().isEmpty() ? 0 : texte.count(QLatin1Char(',')) + 1;
    };
    if (const qsizetype n = champs(textePreambule); n > 0 && n < ChampsPreambuleKeysight) {
        lecture.Protege([&] { s.Envoie(QStringLiteral("*CLS")); });
        textePreambule = s.GetString(QStringLiteral(":WAV:PRE?"));
        const qsizetype m = champs(textePreambule);
        if (m > 0 && m < ChampsPreambuleKeysight) {
            const QString t = textePreambule.trimmed();
            throw lecture.Echec(
                QStringLiteral("préambule de la courbe incomplet même après *CLS (« %1 », %2 "
                               "au lieu de %3).")
                    .arg(t.size() > 60 ? t.left(60) + QStringLiteral("…") : t)
                    .arg(m > 1 ? QStringLiteral("%1 champs").arg(m) : QStringLiteral("1 champ"))
                    .arg(ChampsPreambuleKeysight));
        }
    }
    if (textePreambule.trimmed().isEmpty())
        throw lecture.Echec(
            QStringLiteral("l'oscilloscope n'a pas envoyé le préambule de la courbe."));
    const TPreambuleKeysight preambule =
        lecture.Protege([&] { return LitPreambuleKeysight(textePreambule); });
    c.xInc = preambule.xIncrement;
    const QByteArray bloc = lecture.Protege([&] { return s.GetOctets(QStringLiteral(":WAV:DATA?")); });

    // Phase 2: conversion. Every check is made before the first sample is
    // written: a curve that does not convert leaves no sample, is logged,
    // and is thrown as a read that failed.
    lecture.Convertit(
        c, valeurT,
        {QStringLiteral("Xinc %1 ; Xorigin %2 ; Yinc %3 ; Yorigin %4 ; Yref %5")
             .arg(FormatJournal(preambule.xIncrement), FormatJournal(preambule.xOrigine),
                  FormatJournal(preambule.yIncrement), FormatJournal(preambule.yOrigine))
             .arg(preambule.yReference)},
        [&] {
            lecture.VerifieEcran(preambule.points, preambule.xIncrement);
            return ConvertitCourbeKeysight(bloc, preambule, valeur, valeurT);
        });
}

} // namespace

const TFamilleScope& FamilleKeysight() {
    static const TFamilleKeysight famille;
    return famille;
}
