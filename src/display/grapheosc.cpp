#include "display/grapheosc.h"

#include "data/fichierdonnees.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr quint32 Bleu = 16711680; // 0x00BBGGRR
constexpr quint32 Rouge = 255;
constexpr double DemiEchelleMin = 0.05; // V

// See Tgraphe: coordinates beyond this lie far outside every paint area.
constexpr int LimiteEcran = 1000000;

} // namespace

TgrapheOsc::TgrapheOsc() {
    for (auto& v : voie)
        v = std::make_unique<TvoieOsc>();
    voie[0]->Nom = QStringLiteral("t");
    voie[0]->Unite = QStringLiteral("s");
    voie[0]->Signif = QStringLiteral("temps");
    voie[1]->Nom = QStringLiteral("V1");
    voie[1]->couleur = Bleu;
    voie[2]->Nom = QStringLiteral("V2");
    voie[2]->couleur = Rouge;
}

TgrapheOsc::~TgrapheOsc() = default;

int TgrapheOsc::points() const {
    return std::clamp(NbrePoints, 0, TailleVecteur);
}

bool TgrapheOsc::CalculeEchelles(const QRect& Arect) {
    const int n = points();
    if (n < PointsMin) return false;
    const double gauche = Arect.left(), droite = Arect.right();
    const double haut = Arect.top(), bas = Arect.bottom();

    TvoieOsc& t = *voie[0];
    t.mini = t.valeur[0];
    t.maxi = t.valeur[n - 1];
    t.a = (droite - gauche) / (t.maxi - t.mini);
    t.b = gauche - t.mini * t.a;

    for (int k = 1; k < NbreVoies; ++k) {
        TvoieOsc& v = *voie[static_cast<size_t>(k)];
        if (!v.Active) continue;
        if (!(v.maxi >= DemiEchelleMin)) v.maxi = DemiEchelleMin; // NaN too
        v.mini = -v.maxi;
        v.a = (haut - bas) / (v.maxi - v.mini);
        v.b = bas - v.mini * v.a;
    }
    return true;
}

QPolygon TgrapheOsc::Trace(indiceVoie k) const {
    const int n = points();
    const TvoieOsc& t = *voie[0];
    const TvoieOsc& v = *voie[static_cast<size_t>(std::clamp(k, 0, NbreVoies - 1))];
    QPolygon r(n);
    for (int i = 0; i < n; ++i)
        r.setPoint(i, std::clamp(t.GrandeurToEcran(i), -LimiteEcran, LimiteEcran),
                   std::clamp(v.GrandeurToEcran(i), -LimiteEcran, LimiteEcran));
    return r;
}

void TgrapheOsc::DrawG(const QRect& Arect) {
    QPainter* p = Canvas.painter;
    if (p) {
        p->save();
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        p->setBrush(QBrush(Qt::black, Qt::SolidPattern));
        p->fillRect(Canvas.Zone(), Qt::black);
    }
    if (CalculeEchelles(Arect) && p) {
        // CH2 is drawn over CH1.
        for (int k = 1; k < NbreVoies; ++k) {
            const TvoieOsc& v = *voie[static_cast<size_t>(k)];
            if (!v.Active) continue;
            p->setPen(QPen(CouleurVersQColor(v.couleur), 1, Qt::SolidLine));
            p->drawPolyline(Trace(k));
        }
    }
    if (p) p->restore();
}

void TgrapheOsc::SaveData(const QString& NomFichier, const QString& NomScope) const {
    SaveDataOsc(NomFichier, {voie[0].get(), voie[1].get(), voie[2].get()}, NbrePoints, NomScope);
}
