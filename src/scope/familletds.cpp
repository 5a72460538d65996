// The Tektronix TDS 1000/2000 family: the exchanges of the TDS 1000/2000
// programmer manual (Tektronix 071-1075), ASCII curves.

#include "data/tr.h"
#include "scope/famillescope.h"

#include "data/erreurs.h"
#include "data/journal.h"
#include "data/mesurestds.h"
#include "data/nombres.h"
#include "scope/echange.h"
#include "scope/reponses.h"
#include "transport/blocbinaire.h"

#include <cmath>

namespace {

class TFamilleTDS final : public TFamilleScope {
public:
    QString Code() const override { return QStringLiteral("TDS"); }
    QString Nom() const override { return QStringLiteral("Tektronix TDS 1000/2000"); }
    QString Fabricant() const override { return QStringLiteral("Tektronix"); }
    bool Reconnait(const QString& identite) const override {
        // Any Tektronix that is not of the TBS family talks as a TDS.
        return (identite.contains(QStringLiteral("TEK")) ||
                identite.contains(QStringLiteral("TDS"))) &&
               !FamilleTBS().Reconnait(identite);
    }
    QString Modele(const QString& identite) const override { return ExtraitNomScope(identite); }

    void MiseEnPlace(TEchangeScope& s) const override {
        for (const char* c : {"HEAD OFF", "DATA:ENC ASCII", "DAT:STAR 1", "DAT:STOP 2500"})
            s.EnvoieSansJournal(QString::fromLatin1(c));
    }
    void AffichageTemporel(TEchangeScope& s) const override {
        if (s.GetString(QStringLiteral("DIS:FORM?")).contains(QStringLiteral("XY")))
            s.EnvoieSansJournal(QStringLiteral("DIS:FORM YT"));
    }
    bool Affichee(TEchangeScope& s, int voie) const override {
        const QString reponse = s.GetString(QStringLiteral("SEL:CH%1?").arg(voie));
        return reponse.contains(QLatin1String("ON")) || reponse.contains(QLatin1Char('1'));
    }
    double Sensibilite(TEchangeScope& s, int voie) const override {
        return s.GetFloat(QStringLiteral("CH%1:SCA?").arg(voie));
    }
    double BaseDeTemps(TEchangeScope& s) const override {
        return s.GetFloat(QStringLiteral("HOR:SCA?"));
    }
    void LitVoie(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                 TCourbeLue& c) const override;
    // DATa:ENCdg RIBinary and DATa:WIDth 1, one signed byte a point;
    // CURVe? then gives "#<x><yyy><data><newline>" (programmer manual,
    // CURVe and DATa:ENCdg), a quarter of the ASCII text's bytes.
    void LitVoieBalayage(TEchangeScope& s, int voie, VecteurOsc& valeur, VecteurOsc& valeurT,
                         TCourbeLue& c, TPreambuleBalayage& p) const override;
    QStringList CommandesFinBalayage() const override {
        return {QStringLiteral("DATA:ENC ASCII")};
    }
    double Mesure(TEchangeScope& s, int voie, const TMesureDemandee& m) const override {
        const QString type = m.commande.isEmpty() && m.type ? MnemoniqueTDS(*m.type) : m.commande;
        return s.GetFloat(QStringLiteral("MEASU:IMM:SOU CH") + QString::number(voie) +
                          QStringLiteral("; TYP ") + type + QStringLiteral("; VAL?"));
    }

    double MesureVerifiee(TEchangeScope& s, int voie,
                          const TMesureDemandee& m) const override;
    // The single sequence of ACQuire:STOPAfter SEQuence, ACQuire:STATE RUN,
    // then ACQuire:STATE? until 0.
    const TTextesBalayage& Textes() const override {
        static const TTextesBalayage t{
            QStringLiteral("HOR:SCA %2"),
            QStringLiteral("CH%1:SCA %2"),
            QStringLiteral("CH%1:POS?"),
            QStringLiteral("CH%1:POS %2"),
            QStringLiteral("TRIG:MAI:EDGE:SOU?"),
            QStringLiteral("TRIG:MAI:EDGE:SOU %2"),
            QStringLiteral("CH%1"),
            {QStringLiteral("ACQ:STOPA SEQ")},
            QStringLiteral("ACQ:STATE RUN"),
            QStringLiteral("ACQ:STATE?"),
            QStringLiteral("0"),
            {QStringLiteral("ACQ:STOPA RUNST"), QStringLiteral("ACQ:STATE RUN")}};
        return t;
    }
    // CH<x>:COUPling AC|DC|GND; TRIGger:MAIn:LEVel <volts>; TRIGger:MAIn
    // SETLevel puts the level at 50 % of the signal.
    const TTextesNiveaux& TextesNiveaux() const override {
        static const TTextesNiveaux t{QStringLiteral("CH%1:COUP?"),     QStringLiteral("CH%1:COUP %2"),
                                      QStringLiteral("AC"),             QStringLiteral("TRIG:MAI:LEV?"),
                                      QStringLiteral("TRIG:MAI:LEV %2"), {QStringLiteral("TRIG:MAI SETL")}};
        return t;
    }
};

double TFamilleTDS::MesureVerifiee(TEchangeScope& s, int voie,
                                   const TMesureDemandee& m) const {
    const double v = Mesure(s, voie, m);
    // A control that failed says why better than the checks below.
    if (!s.DerniereErreur().isEmpty()) throw Erreur(s.DerniereErreur());
    // A scope that does not know the type keeps the previous one and
    // answers for it: the value counts only when the scope says it
    // measured what was asked, where it was asked.
    const QString typeLu = s.GetString(QStringLiteral("MEASU:IMM:TYP?")).trimmed();
    const QString sourceLu = s.GetString(QStringLiteral("MEASU:IMM:SOU?")).trimmed().toUpper();
    const QString type = m.commande.isEmpty() && m.type ? MnemoniqueTDS(*m.type) : m.commande;
    if (!m.type || !MnemoniqueCorrespond(typeLu, MnemoniqueTDS(*m.type)) ||
        sourceLu != QStringLiteral("CH%1").arg(voie))
        throw Erreur(Ondaxis::tr("L'oscilloscope ne prend pas la mesure %1 sur CH%2 "
                                 "(il répond %3 sur %4).")
                         .arg(type)
                         .arg(voie)
                         .arg(typeLu.isEmpty() ? Ondaxis::tr("rien") : typeLu,
                              sourceLu.isEmpty() ? QStringLiteral("?") : sourceLu));
    return v;
}

void TFamilleTDS::LitVoie(TEchangeScope& s, int aVoie, VecteurOsc& valeur,
                          VecteurOsc& valeurT, TCourbeLue& c) const {
    TJournal& journal = s.journal();
    const QString n = QString::number(aVoie);
    const auto echecLecture = [&n](const QString& raison) {
        return Erreur(Ondaxis::tr("Lecture de CH%1 impossible : %2").arg(n, raison));
    };

    // Phase 1: scale, source, curve and preamble. A failure is passed on.
    journal.Ecrit(QStringLiteral("lecture de CH") + n);
    const double echelle = s.GetFloat(QStringLiteral("CH%1:SCA?").arg(n));
    c.maxi = 5 * echelle;
    c.mini = -c.maxi;
    journal.Ecrit({QStringLiteral("Mini ") + FormatJournal(c.mini) + QStringLiteral(" ; Maxi ") +
                       FormatJournal(c.maxi),
                   QStringLiteral("DATA:SOURCE CH") + n});
    try {
        s.EnvoieSansJournal(QStringLiteral("DATA:SOURCE CH") + n);
    } catch (const EFileError&) {
        throw;
    } catch (const Erreur& e) {
        throw echecLecture(e.texte());
    } catch (const std::exception& e) {
        throw echecLecture(QString::fromLocal8Bit(e.what()));
    }
    const QString courbe = s.GetString(QStringLiteral("CURVe?"));
    const QStringList preambule =
        DecoupeReponse(s.GetString(QStringLiteral("WFMPre:CH%1?").arg(n)), QChar(';'));
    if (preambule.size() < 4)
        throw echecLecture(
            preambule.isEmpty()
                ? QStringLiteral("l'oscilloscope n'a pas envoyé le préambule de la courbe.")
                : QStringLiteral("préambule de la courbe incomplet (%1 éléments).")
                      .arg(preambule.size()));
    int declenchement;
    try {
        declenchement = LitEntier(preambule[3]);
        c.xInc = LitNombrePoint(preambule[2]);
    } catch (const EConvertError& e) {
        throw echecLecture(QStringLiteral("préambule de la courbe illisible (%1).").arg(e.texte()));
    }

    // Phase 2: conversion. A failure is logged and the read ends normally,
    // keeping the samples already stored.
    QStringList lignes;
    // An item the preamble does not have stops the conversion where it is
    // needed: with ten items the "Xinc" line is still written.
    const auto item = [&preambule](qsizetype k) -> const QString& {
        if (k >= preambule.size())
            throw Erreur(QStringLiteral("préambule de %1 éléments").arg(preambule.size()));
        return preambule[k];
    };
    try {
        lignes.append(QStringLiteral("Xinc ") + item(2) + QStringLiteral(" ; TrigPos ") + item(3) +
                      QStringLiteral(" ; vUnit ") + item(9) + QStringLiteral(" ; hUnit ") +
                      item(5));
        // The vectors hold 5001 samples: a larger announced count is cut to
        // what is stored, a negative one read as no point.
        const int annonces = LitEntier(item(10));
        c.nbrePoints = annonces;
        if (annonces > TailleVecteur) {
            c.nbrePoints = TailleVecteur;
            lignes.append(QStringLiteral("NbrePoints annoncés %1 : limités à %2")
                              .arg(annonces)
                              .arg(TailleVecteur));
        } else if (annonces < 0) {
            c.nbrePoints = 0;
            lignes.append(QStringLiteral("NbrePoints annoncés %1 : ramenés à 0").arg(annonces));
        }
        if (c.nbrePoints > 50) {
            lignes.append(QStringLiteral("NbrePoints ") + QString::number(c.nbrePoints));
            const double offset = LitNombrePoint(item(8));
            const double ymult = LitNombrePoint(item(6));
            const double zero = LitNombrePoint(item(7));
            ConvertitCourbe(courbe, c.nbrePoints, declenchement, c.xInc, offset, ymult, zero,
                            SeparateurDecimal(), valeur, valeurT);
        }
    } catch (const Erreur&) {
        lignes.append(QStringLiteral("Erreur lecture CH") + n);
    }
    lignes.append(QStringLiteral("Fin lecture voie"));
    journal.Ecrit(lignes);
}

void TFamilleTDS::LitVoieBalayage(TEchangeScope& s, int aVoie, VecteurOsc& valeur,
                                  VecteurOsc& valeurT, TCourbeLue& c,
                                  TPreambuleBalayage& p) const {
    const TLectureVoie lecture(s, aVoie);
    const QString n = QString::number(aVoie);
    // The encoding with the preamble: the preamble describes the bytes of
    // that encoding, and a setting sent since may have been any.
    if (!p.valide)
        lecture.Protege([&] {
            s.Envoie(QStringLiteral("DATA:ENC RIB"));
            s.Envoie(QStringLiteral("DATA:WIDTH 1"));
        });
    lecture.Protege([&] { s.Envoie(QStringLiteral("DATA:SOURCE CH") + n); });
    const auto litPreambule = [&] {
        p.valide = false;
        const QString texte = s.GetString(QStringLiteral("WFMPre:CH%1?").arg(n));
        if (texte.isEmpty())
            throw lecture.Echec(
                s.DerniereErreur().isEmpty()
                    ? QStringLiteral("l'oscilloscope n'a pas envoyé le préambule de la courbe.")
                    : QStringLiteral("l'oscilloscope n'a pas envoyé le préambule de la courbe "
                                     "(%1).")
                          .arg(s.DerniereErreur()));
        // WFID;PT_FMT;XINCR;PT_OFF;XZERO;XUNIT;YMULT;YZERO;YOFF;YUNIT;NR_PT
        const QStringList items = DecoupeReponse(texte, QChar(';'));
        if (items.size() < 11)
            throw lecture.Echec(
                QStringLiteral("préambule de la courbe incomplet (%1 éléments).").arg(items.size()));
        TPreambuleBalayage lu;
        try {
            lu.xInc = LitNombrePoint(items[2]);
            lu.yMult = LitNombrePoint(items[6]);
            lu.yZero = LitNombrePoint(items[7]);
            lu.yOff = LitNombrePoint(items[8]);
            lu.points = LitEntier(items[10]);
        } catch (const EConvertError& e) {
            throw lecture.Echec(
                QStringLiteral("préambule de la courbe illisible (%1).").arg(e.texte()));
        }
        if (!(lu.xInc > 0) || !std::isfinite(lu.xInc) || !(lu.yMult > 0) ||
            !std::isfinite(lu.yMult) || !std::isfinite(lu.yZero) || !std::isfinite(lu.yOff) ||
            lu.points < 0)
            throw lecture.Echec(QStringLiteral("préambule de la courbe hors limites (%1 ; %2 ; "
                                               "%3 ; %4 ; %5).")
                                    .arg(items[2], items[6], items[7], items[8], items[10]));
        // 25 levels a division in the bytes of one-byte points.
        lu.voltsDiv = 25 * lu.yMult;
        lu.valide = true;
        p = lu;
    };
    const bool garde = p.valide;
    if (!garde) litPreambule();
    TReglesBloc regles;
    regles.maxi = TailleVecteur;
    const QByteArray donnees = lecture.Protege(
        [&] { return LitBlocBinaire(s.GetOctets(QStringLiteral("CURVe?")), regles); });
    // A count the kept preamble does not announce: a setting changed behind
    // the sweep (the record length); the preamble is asked again.
    if (garde && donnees.size() != p.points) litPreambule();
    c.xInc = p.xInc;
    lecture.Ecran(c, p.voltsDiv);
    lecture.Convertit(c, valeurT,
                      {QStringLiteral("Xinc ") + FormatJournal(p.xInc) + QStringLiteral(" ; Ymult ") +
                       FormatJournal(p.yMult)},
                      [&] {
                          if (donnees.size() != p.points)
                              throw Erreur(QStringLiteral("courbe de %1 octets, le préambule en "
                                                          "annonce %2.")
                                               .arg(donnees.size())
                                               .arg(p.points));
                          const int k = EchantillonsDansVecteur(
                              donnees, TCodageEchantillons::Signe8, valeur);
                          for (int i = 0; i < k; ++i)
                              valeur[i] = (valeur[i] - p.yOff) * p.yMult + p.yZero;
                          return k;
                      });
}

} // namespace

const TFamilleScope& FamilleTDS() {
    static const TFamilleTDS famille;
    return famille;
}
