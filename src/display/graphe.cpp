#include "display/graphe.h"

#include "data/fichierdonnees.h"
#include "data/nombres.h"
#include "data/tr.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

const quint32 CouleurGrille = 8421504; // grey, 0x00BBGGRR

// Screen coordinates are kept within a range that the painter handles
// exactly; anything beyond lies far outside every paint area.
constexpr qint64 LimiteEcran = 1000000;
int Borne(qint64 v) {
    return static_cast<int>(std::clamp(v, -LimiteEcran, LimiteEcran));
}

// A safety net for the graduation loops: a sane axis has a few dozen.
constexpr int GraduationsMax = 10000;

// A missing uncertainty (NaN, as when the instrument's scale could not be
// read) is no uncertainty: the mark stays at its value instead of jumping
// to the edge where unmappable coordinates go.
double IncertitudeTracee(double d) {
    return std::isfinite(d) ? d : 0.0;
}

} // namespace

Tgraphe::Tgraphe() {
    for (int k = 0; k < NbreVoies; ++k) {
        auto v = std::make_unique<Tvoie>();
        v->Affecte(VoieDefaut[k]);
        v->couleur = CouleurDefaut[k];
        voie[static_cast<size_t>(k)] = std::move(v);
    }
    voie[0]->AxeLog = true;
    // Without a window system (the command line) there is no palette to ask.
    CouleurFond = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                      ? QGuiApplication::palette().color(QPalette::Window)
                      : QColor(Qt::white);
}

Tgraphe::~Tgraphe() = default;

QFont Tgraphe::Police() const {
    QFont f = Canvas.painter ? Canvas.painter->font() : QFont();
    f.setPointSize(10);
    return f;
}

void Tgraphe::CalculeEchelles(const QRect& rect) {
    zone_ = rect;
    LimiteCourbe = rect;
    QPaintDevice* device = Canvas.painter ? Canvas.painter->device() : nullptr;
    const QFontMetrics fm(Police(), device);
    const int w = fm.horizontalAdvance(QStringLiteral("-0.001"));
    // The absolute height of a 10-point font in pixels on this surface.
    const int dpi = device ? device->logicalDpiY() : 96;
    hauteurPolice_ = static_cast<int>(std::lround(10.0 * dpi / 72.0));
    LimiteCourbe.setBottom(LimiteCourbe.bottom() - 2 * hauteurPolice_);
    LimiteCourbe.setTop(LimiteCourbe.top() + 2);
    if (avecAxeY) {
        // A band above the plot for the ordinates' titles, clear of the
        // label of the top graduation (drawn from 6 pixels above it).
        LimiteCourbe.setTop(LimiteCourbe.top() + fm.height() + 6);
        LimiteCourbe.setLeft(LimiteCourbe.left() + w);
        LimiteCourbe.setRight(LimiteCourbe.right() - w);
    }
    const double gauche = LimiteCourbe.left(), droite = LimiteCourbe.right();
    const double haut = LimiteCourbe.top(), bas = LimiteCourbe.bottom();
    dimPoint = (LimiteCourbe.bottom() - LimiteCourbe.top()) / 240 + 1;

    // The abscissa is always at least 1, so that a logarithmic axis exists.
    Tvoie& x = *voie[0];
    if (!(x.mini > 1)) x.mini = 1;
    if (!(x.maxi > x.mini)) x.maxi = 10 * x.mini;
    if (x.AxeLog) {
        x.a = (droite - gauche) / std::log10(x.maxi / x.mini);
        x.b = gauche - std::log10(x.mini) * x.a;
    } else {
        x.a = (droite - gauche) / (x.maxi - x.mini);
        x.b = gauche - x.mini * x.a;
    }

    const int derniere = std::clamp(DerniereVoie, 1, NbreVoies - 1);
    for (int k = 1; k <= derniere; ++k) {
        Tvoie& y = *voie[static_cast<size_t>(k)];
        if (y.AxedB) {
            if (!(y.mini >= 0.0001)) y.mini = 0.0001;
            if (!(y.maxi > y.mini)) y.maxi = 10 * y.mini;
            y.a = (haut - bas) / (20 * std::log10(y.maxi / y.mini));
            y.b = bas - 20 * std::log10(y.mini) * y.a;
        } else {
            if (!(y.maxi > y.mini)) y.maxi = y.mini + 1;
            y.a = (haut - bas) / (y.maxi - y.mini);
            y.b = bas - y.mini * y.a;
        }
    }
}

QList<Tgraphe::TGraduation> Tgraphe::GraduationsX() const {
    const Tvoie& x = *voie[0];
    QList<TGraduation> r;
    if (x.AxeLog) {
        int decades = 0, bas = 0, haut = 0;
        if (!ArrondiEntier(std::log10(x.maxi / x.mini), decades) ||
            !ArrondiEntier(std::log10(x.mini), bas) || !ArrondiEntier(std::log10(x.maxi), haut))
            return r;
        for (int p = bas; p <= haut && r.size() < GraduationsMax; ++p) {
            const double v = std::pow(10.0, p);
            r.append({x.GrandeurToEcran(v), v, FormatPrefixe(x.Unite, v)});
            if (decades <= 4)
                for (int m = 2; m <= 9; ++m)
                    r.append({x.GrandeurToEcran(m * v), m * v, QString()});
        }
    } else {
        for (int i = 1; i <= 4; ++i) {
            const double v = i * x.maxi / 5;
            r.append({x.GrandeurToEcran(v), v, FormatPrefixe(x.Unite, v)});
        }
    }
    return r;
}

Tgraphe::TAxeY Tgraphe::AxeY(indiceVoie k) const {
    QPaintDevice* device = Canvas.painter ? Canvas.painter->device() : nullptr;
    return AxeY(k, QFontMetrics(Police(), device));
}

Tgraphe::TAxeY Tgraphe::AxeY(indiceVoie k, const QFontMetrics& fm) const {
    const Tvoie& v = *voie[static_cast<size_t>(std::clamp(k, 1, NbreVoies - 1))];
    TAxeY r;
    if (k == 1) {
        r.xAxe = LimiteCourbe.left();
        r.xLabels = zone_.left() + 6;
        r.sensTick = 1;
    } else {
        r.xAxe = LimiteCourbe.right();
        r.xLabels = LimiteCourbe.right() + 6;
        r.sensTick = -1;
    }

    double s, e, haut, bas;
    if (v.AxedB) {
        s = 20 * std::log10(v.maxi / v.mini);
        e = 0;
        haut = 20 * std::log10(v.maxi);
        bas = 20 * std::log10(v.mini);
    } else {
        e = std::floor(std::log10(v.maxi - v.mini));
        s = (v.maxi - v.mini) / std::pow(10.0, e);
        haut = v.maxi;
        bas = v.mini;
    }
    static const double multiplicateurs[6] = {0.1, 0.2, 0.5, 1, 2, 5};
    int i = 0;
    while (i < 5 && !(s / multiplicateurs[i] < 10))
        ++i;
    r.pas = multiplicateurs[i] * std::pow(10.0, e);
    // Decibels and angles are read as they stand, never scaled.
    const bool sansPrefixe = v.AxedB || UniteSansPrefixe(v.Unite);
    const double puissanceF = sansPrefixe ? 0.0 : 3 * std::floor(e / 3);
    r.facteur = std::pow(10.0, puissanceF);

    // Each value is computed from its rank, so that no rounding error
    // accumulates: the top value gets no graduation when it is a multiple
    // of the step.
    const double premier = std::ceil(bas / r.pas);
    double g = premier * r.pas;
    for (int n = 1;; ++n) {
        const int y = v.AxedB ? v.GrandeurToEcran(std::pow(10.0, g / 20)) : v.GrandeurToEcran(g);
        r.graduations.append(
            {y, g, FormatPrefixeChiffres(QString(), g / r.facteur, 7, !sansPrefixe)});
        const double suivant = (premier + n) * r.pas;
        if (!(suivant < haut) || !(suivant != g) || n >= GraduationsMax) break;
        g = suivant;
    }

    // The title shows the factor of the labels: a 0..0.5 V axis labelled
    // 0 to 400 reads "Ve(mV)".
    QString facteur;
    int puissance = 0;
    if (puissanceF != 0 && ArrondiEntier(puissanceF, puissance)) {
        const int indice = PrefixeAucun + puissance / 3;
        if (!v.Unite.isEmpty() && indice >= 1 && indice <= 17)
            facteur = Prefixes[indice];
        else
            facteur = QStringLiteral("×1E") + QString::number(puissance);
    }
    if (v.AxedB)
        r.titre = v.Nom + QStringLiteral("dB");
    else if (!v.Unite.isEmpty())
        r.titre = v.Nom + QChar('(') + facteur + v.Unite + QChar(')');
    else if (!facteur.isEmpty())
        r.titre = v.Nom + QChar('(') + facteur + QChar(')');
    else
        r.titre = v.Nom;
    r.yTitre = zone_.top() + 2;
    r.xTitre = r.xLabels;
    // The right-hand title ends at the edge of the area at the latest.
    if (k != 1) r.xTitre = std::min(r.xTitre, zone_.right() + 1 - fm.horizontalAdvance(r.titre));
    return r;
}

QRect Tgraphe::MarquePoint(double xr, double yr, double dyr, indiceVoie v) const {
    if (std::isnan(xr) || std::isnan(yr)) return {};
    dyr = IncertitudeTracee(dyr);
    const Tvoie& y = *voie[static_cast<size_t>(std::clamp(v, 0, NbreVoies - 1))];
    const qint64 xs = voie[0]->GrandeurToEcran(xr);
    const qint64 y1 = y.GrandeurToEcran(yr - dyr);
    const qint64 y2 = y.GrandeurToEcran(yr + dyr);
    qint64 h = (y1 - y2) / 2;
    if (h < dimPoint) h = dimPoint;
    const qint64 yc = (y1 + y2) / 2;
    const int gauche = Borne(xs - dimPoint), haut = Borne(yc - h);
    return QRect(gauche, haut, Borne(xs + dimPoint) - gauche, Borne(yc + h) - haut);
}

void Tgraphe::LineG(int x1, int y1, int x2, int y2) {
    if (Canvas.painter) Canvas.painter->drawLine(x1, y1, x2, y2);
}

void Tgraphe::Texte(int x, int y, const QString& texte) {
    QPainter* p = Canvas.painter;
    if (!p) return;
    p->drawText(x, y + p->fontMetrics().ascent(), texte);
}

void Tgraphe::TraceCroix(double xr, double yr, double dxr, double dyr, indiceVoie v, bool Curseur) {
    Q_UNUSED(dxr); // the mark shows the ordinate's uncertainty only
    // A missing value (NaN) has no place on the graph: no mark.
    if (std::isnan(xr) || std::isnan(yr)) return;
    QPainter* p = Canvas.painter;
    if (!p) return;
    const QColor c = CouleurVersQColor(voie[static_cast<size_t>(v)]->couleur);
    QPen stylo = p->pen();
    stylo.setColor(c);
    p->setPen(stylo);
    QBrush pinceau = p->brush();
    pinceau.setColor(c);
    p->setBrush(pinceau);
    if (Curseur) {
        dyr = IncertitudeTracee(dyr);
        const qint64 xs = voie[0]->GrandeurToEcran(xr);
        const Tvoie& y = *voie[static_cast<size_t>(v)];
        const qint64 yc = (qint64(y.GrandeurToEcran(yr - dyr)) + y.GrandeurToEcran(yr + dyr)) / 2;
        const qint64 d = 3 * qint64(dimPoint);
        LineG(Borne(xs - d), Borne(yc), Borne(xs + d), Borne(yc));
        LineG(Borne(xs), Borne(yc - d), Borne(xs), Borne(yc + d));
    } else {
        // Filled, without outline, so that the mark covers exactly its
        // rectangle: a point without uncertainty is a 2 x dimPoint square.
        p->setPen(Qt::NoPen);
        p->drawRoundedRect(QRectF(MarquePoint(xr, yr, dyr, v)), 1, 1);
        p->setPen(stylo);
    }
}

void Tgraphe::DessineAxeY(indiceVoie k) {
    QPainter* p = Canvas.painter;
    const TAxeY axe = AxeY(k, p->fontMetrics());
    const QColor c = CouleurVersQColor(voie[static_cast<size_t>(k)]->couleur);
    p->setPen(QPen(c, 1, Qt::SolidLine));
    for (const TGraduation& g : axe.graduations) {
        Texte(axe.xLabels, g.position - 6, g.texte);
        LineG(axe.xAxe, g.position, axe.xAxe + 6 * axe.sensTick, g.position);
    }
    Texte(axe.xTitre, axe.yTitre, axe.titre);
    LineG(axe.xAxe, LimiteCourbe.top(), axe.xAxe, LimiteCourbe.bottom());
}

void Tgraphe::DrawAxis() {
    QPainter* p = Canvas.painter;
    if (!p) return;
    const int gauche = LimiteCourbe.left(), droite = LimiteCourbe.right();
    const int haut = LimiteCourbe.top(), bas = LimiteCourbe.bottom();
    const QColor gris = CouleurVersQColor(CouleurGrille);

    p->setPen(QPen(gris, 1, Qt::SolidLine));
    for (int i = 0; i <= 10; ++i) {
        const int y = haut + (i * (bas - haut)) / 10;
        LineG(gauche, y, droite, y);
    }

    // A graduation beyond the plot (the last decade of a logarithmic axis
    // that ends inside it) is neither drawn nor labelled.
    const QFontMetrics fm = p->fontMetrics();
    p->setPen(QPen(gris, 1, Qt::DotLine));
    for (const TGraduation& g : GraduationsX())
        if (g.position >= gauche && g.position <= droite) LineG(g.position, haut, g.position, bas);
    for (const TGraduation& e : EtiquettesX(fm))
        Texte(e.position, bas + 2, e.texte);
    p->setPen(QPen(gris, 1, Qt::SolidLine));

    if (avecAxeY) {
        DessineAxeY(1);
        if (AxeDroitVisible()) DessineAxeY(2);
    }

    p->setPen(QPen(gris, 1, Qt::SolidLine));
    Texte(PositionNomX(fm), bas + 2, voie[0]->Nom);
}

int Tgraphe::PositionNomX(const QFontMetrics& fm) const {
    // Right of the plot, kept inside the paint area.
    return std::min(LimiteCourbe.right() + 2 * hauteurPolice_,
                    zone_.right() + 1 - fm.horizontalAdvance(voie[0]->Nom));
}

QList<Tgraphe::TGraduation> Tgraphe::EtiquettesX(const QFontMetrics& fm) const {
    const int limite = PositionNomX(fm) - 4;
    QList<TGraduation> r;
    int finPrecedente = std::numeric_limits<int>::min() / 2;
    for (const TGraduation& g : GraduationsX()) {
        if (g.texte.isEmpty() || g.position < LimiteCourbe.left() ||
            g.position > LimiteCourbe.right())
            continue;
        const int largeur = fm.horizontalAdvance(g.texte);
        int x = g.position;
        if (x + largeur > limite) x = g.position - largeur;
        if (x + largeur > limite || x < zone_.left()) continue;
        if (x < finPrecedente + EcartEtiquettes) continue;
        finPrecedente = x + largeur;
        r.append({x, g.valeur, g.texte});
    }
    return r;
}

void Tgraphe::DrawG(const QRect& rect) {
    CalculeEchelles(rect);
    QPainter* p = Canvas.painter;
    if (p) {
        p->save();
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setFont(Police());
        p->fillRect(Canvas.Zone(), CouleurFond);
        p->setBrush(QBrush(CouleurFond, Qt::SolidPattern));
        p->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        DrawAxis();
        const int derniere = std::clamp(DerniereVoie, 1, NbreVoies - 1);
        const int n = std::clamp(NbrePoints, 0, TailleVecteur);
        const Tvoie& x = *voie[0];
        // A point beyond an axis's range stays out of the labels.
        p->setClipRect(LimiteCourbe, Qt::IntersectClip);
        for (int j = 0; j < n; ++j)
            for (int k = 1; k <= derniere; ++k) {
                const Tvoie& y = *voie[static_cast<size_t>(k)];
                TraceCroix(x.valeur[j], y.valeur[j], x.incertitude[j], y.incertitude[j], k, false);
            }
        p->restore();
    }
    PointCourantOK = false;
}

void Tgraphe::AffichePointCourant(bool curseur) {
    PointCourantOK = false;
    const int derniere = std::clamp(DerniereVoie, 1, NbreVoies - 1);
    for (int k = 0; k <= derniere; ++k)
        if (std::isnan(voie[static_cast<size_t>(k)]->valeurCourante)) return;
    PointCourantOK = true;
    QPainter* p = Canvas.painter;
    if (p) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setClipRect(LimiteCourbe, Qt::IntersectClip);
        if (curseur) {
            QPen stylo = p->pen();
            stylo.setWidth(3);
            p->setPen(stylo);
        } else {
            p->setBrush(QBrush(p->brush().color(), Qt::SolidPattern));
        }
    }
    for (int k = 0; k <= derniere; ++k) {
        Tvoie& v = *voie[static_cast<size_t>(k)];
        v.valeurAff = v.valeurCourante;
    }
    const Tvoie& x = *voie[0];
    for (int k = 1; k <= derniere; ++k) {
        const Tvoie& y = *voie[static_cast<size_t>(k)];
        TraceCroix(x.valeurCourante, y.valeurCourante, x.incertitudeCourante, y.incertitudeCourante,
                   k, curseur);
    }
    if (p) p->restore(); // pen width back to 1
}

void Tgraphe::EnregistrePointCourant() {
    if (NbrePoints < 0 || NbrePoints >= TailleVecteur)
        throw Erreur(
            Ondaxis::tr("Le nombre maximal de points (%1) est atteint").arg(TailleVecteur));
    const int derniere = std::clamp(DerniereVoie, 1, NbreVoies - 1);
    for (int k = 0; k <= derniere; ++k) {
        Tvoie& v = *voie[static_cast<size_t>(k)];
        v.valeur[NbrePoints] = v.valeurAff;
        v.incertitude[NbrePoints] = v.incertitudeCourante;
    }
    ++NbrePoints;
    AffichePointCourant(false);
}

void Tgraphe::tri() {
    const int n = std::clamp(NbrePoints, 0, TailleVecteur);
    const TVecteur& x = voie[0]->valeur;
    std::vector<int> ordre(static_cast<size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    // A point is moved down past the points whose abscissa is strictly
    // greater. A NaN abscissa compares false both ways, so it stays where it
    // is and no point passes it: each run between NaNs is sorted on its own.
    const auto avant = [&x](int p, int q) { return x[p] < x[q]; };
    int debut = 0;
    for (int i = 0; i <= n; ++i)
        if (i == n || std::isnan(x[i])) {
            std::stable_sort(ordre.begin() + debut, ordre.begin() + i, avant);
            debut = i + 1;
        }
    bool identite = true;
    for (int i = 0; i < n && identite; ++i)
        identite = ordre[static_cast<size_t>(i)] == i;
    if (identite) return;

    std::vector<double> tampon(static_cast<size_t>(n));
    const auto permute = [&](TVecteur& v) {
        for (int i = 0; i < n; ++i)
            tampon[static_cast<size_t>(i)] = v[ordre[static_cast<size_t>(i)]];
        std::copy(tampon.begin(), tampon.end(), v.data());
    };
    for (auto& v : voie) {
        permute(v->valeur);
        permute(v->incertitude);
    }
}

void Tgraphe::SaveData(const QString& NomFichier) {
    tri();
    SaveDataPoints(NomFichier, {voie[0].get(), voie[1].get(), voie[2].get()}, DerniereVoie,
                   NbrePoints, CommentairePage ? CommentairePage() : QString());
}
