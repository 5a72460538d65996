#pragma once
// The instrument control: the operations of the VISA control that the
// program uses (search, session, write, read, attributes), with a transport
// chosen by the descriptor from a table of kinds of resource: USBTMC
// through the Linux kernel driver, raw SCPI socket and serial port (Qt
// Serial Port) are built in; other
// kinds (the simulated oscilloscope) are registered by the layers above.
//
// Every failure is thrown as Erreur with a French text; every read ends
// by the time-out. Operations are virtual so that tests can script them.

#include "transport/usbtmc.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TTransport;

struct TConfigControle {
    QString racineSysfs = QStringLiteral("/sys");
    QString racineDev = QStringLiteral("/dev");
    int delaiMs = 5000;           // time-out of every exchange
    QStringList ressourcesSocket; // TCPIP0::host::port::SOCKET resources to list
    // Baud rate a serial resource (ASRL) opens with, until the session's
    // user sets its own (VI_ATTR_ASRL_BAUD); 9600 as in VISA.
    int vitesseSerie = 9600;
    // The settings ask for the simulated oscilloscope; whoever owns the
    // simulator registers its kind of resource accordingly.
    bool simulateur = false;
};

// One kind of resource: the descriptors that start with `prefixe` (any
// case), how to list those present, and how to open one.
struct TGenreRessource {
    QString prefixe;
    std::function<QStringList(const TConfigControle&)> liste;
    std::function<std::unique_ptr<TTransport>(const QString& descripteur, const TConfigControle&)>
        ouvre;
};

// The settings value listing socket resources, separated by "," or ";".
QStringList DecoupeRessourcesSocket(const QString& valeur);

class TTvc {
public:
    TTvc();
    explicit TTvc(const TConfigControle& config);
    virtual ~TTvc();
    TTvc(const TTvc&) = delete;
    TTvc& operator=(const TTvc&) = delete;

    // A new configuration applies to the next search and session.
    void FixeConfig(const TConfigControle& config);
    const TConfigControle& config() const { return config_; }

    // Adds a kind of resource, listed after those already known; one of
    // the same prefix is replaced. Removing a kind closes a session open
    // on one of its resources.
    void EnregistreGenre(TGenreRessource genre);
    void RetireGenre(const QString& prefixe);

    // Kept for the next FindList; every criterion lists all resources.
    virtual void SearchCriterion(int critere);
    // Null when nothing is found; otherwise a QVariantList of descriptor
    // texts (index 0 first): USBTMC devices, socket resources of the
    // configuration, serial ports (ttyUSB*, ttyACM* of the device folder),
    // then those of the registered kinds in their order.
    virtual QVariant FindList();
    // Closes the current session and opens one to this resource.
    virtual void Descriptor(const QString& descripteur);
    virtual QString Descriptor() const;
    virtual void WriteString(const QString& commande);
    virtual QString ReadString();
    // The next reply as bytes, for a binary block (TTransport::LitOctets).
    virtual QByteArray ReadBytes();
    // 0xBFFF0174 manufacturer, 0x3FFF0170 VISA norm version,
    // 0x3FFF0003 implementation version, of the open session's transport
    // (of the layer as a whole when no session is open).
    virtual QVariant Get_Attribute(quint32 id);
    // Changes a setting of the open session's link: VI_ATTR_ASRL_BAUD on a
    // serial resource. Erreur when no session is open or its link has no
    // such setting.
    virtual void Set_Attribute(quint32 id, const QVariant& valeur);

    // True while an exchange waits for the instrument: the wait lets timers
    // run, and nothing may start another exchange meanwhile.
    bool occupe() const { return occupe_; }
    // Whether a session is open.
    bool ouvert() const { return transport_ != nullptr; }

    // Replaces the way device nodes are opened (tests).
    void FixeOuverture(OuvertureNoeud ouvre) { ouvre_ = std::move(ouvre); }

private:
    class Garde;
    TTransport& transport();
    std::unique_ptr<TTransport> ouvre(const QString& descripteur);
    const TGenreRessource* genre(const QString& descripteur) const;

    TConfigControle config_;
    int critere_ = 0;
    QString descripteur_;
    std::vector<TGenreRessource> genres_;
    std::unique_ptr<TTransport> transport_;
    QString prefixeOuvert_; // kind of the open session
    bool occupe_ = false;
    OuvertureNoeud ouvre_;
};
