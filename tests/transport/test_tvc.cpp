// The instrument control: descriptors, the USBTMC devices found in sysfs,
// the search list, opening a device node, attributes, and the errors the
// user sees.

#include "data/erreurs.h"
#include "transport/descripteur.h"
#include "transport/transport.h"
#include "transport/tvc.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// The genre column of descripteur_data is stored and read back through Qt's meta-type system,
// which has to know this enum for addColumn and QFETCH to work with it.
Q_DECLARE_METATYPE(TDescripteur::Genre)

namespace {

// Creates the missing parent folders first, so callers can name a deep path directly. An existing
// file is emptied by the WriteOnly open, and the content is flushed when f closes on return. A
// failed QVERIFY records the failure but returns from this helper only, not from the test that
// called it.
void ecrit(const QString& chemin, const QByteArray& contenu) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// A sysfs tree as the kernel lays it out: class/usbmisc/usbtmcN links to
// devices/.../<interface>/usbmisc/usbtmcN, whose "device" link points to the
// interface folder; the USB device folder above it holds the ids.
void ajoutePeripherique(const QString& racine, const QString& usb, const QString& noeud,
                        const QByteArray& vendeur, const QByteArray& produit,
                        const QByteArray& serie) {
    // With usb "1-2" and noeud "usbtmc1", classe becomes
    // <racine>/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/usbmisc/usbtmc1. The ids go two
    // levels above usbmisc, in the 1-2 folder, so code that follows the "device" link must still
    // climb one level to read them.
    const QString appareil = racine + "/devices/pci0000:00/0000:00:14.0/usb1/" + usb;
    const QString interface = appareil + "/" + usb + ":1.0";
    const QString classe = interface + "/usbmisc/" + noeud;
    QVERIFY(QDir().mkpath(classe));
    // The line end imitates sysfs, whose attributes end with one. The resources expected from the
    // search hold none, so the reader has to strip it.
    ecrit(appareil + "/idVendor", vendeur + "\n");
    ecrit(appareil + "/idProduct", produit + "\n");
    // A null array means a device without a serial number, and the file is then not created at
    // all. An empty but non-null array would still write a file holding just the line end.
    if (!serie.isNull()) ecrit(appareil + "/serial", serie + "\n");
    ecrit(classe + "/dev", "180:0\n");
    // A relative link is resolved from the folder that holds it. From
    // .../1-2/1-2:1.0/usbmisc/usbtmc1, three steps up lead to the 1-2 folder, and "1-2:1.0" goes
    // back down to the interface.
    QVERIFY(QFile::link("../../../" + usb + ":1.0", classe + "/device"));
    // mkpath also succeeds when the folder exists, which lets several devices be added to one
    // tree.
    QVERIFY(QDir().mkpath(racine + "/class/usbmisc"));
    QVERIFY(QFile::link("../../devices/pci0000:00/0000:00:14.0/usb1/" + usb + "/" + usb +
                            ":1.0/usbmisc/" + noeud,
                        racine + "/class/usbmisc/" + noeud));
}

} // namespace

// The slots share no state: each builds the control and the temporary folders it needs, so they
// can run alone or in any order. A slot named X_data supplies the rows with which Qt Test runs X.
class TestTvc : public QObject {
    Q_OBJECT
private slots:
    // A row must give its values in the order and with the types of the columns. Fields foreign to
    // a genre are listed as 0 or an empty text, and descripteur() compares them too, so the parser
    // must leave them at those values.
    void descripteur_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<TDescripteur::Genre>("genre");
        QTest::addColumn<int>("vendeur");
        QTest::addColumn<int>("produit");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("hote");
        QTest::addColumn<int>("port");
        const auto usb = TDescripteur::dUsb;
        const auto sock = TDescripteur::dSocket;
        const auto sim = TDescripteur::dSimulateur;
        QTest::newRow("usb hexa") << "USB0::0x0699::0x0368::C012345::INSTR" << usb << 0x699 << 0x368
                                  << "C012345"
                                  << "" << 0;
        // Surrounding blanks are dropped, and keywords and the 0X prefix are accepted in either
        // case, but the serial number keeps the case it was typed in.
        QTest::newRow("usb minuscules")
            << " usb0::0X0699::0x03a8::c012345::instr " << usb << 0x699 << 0x3A8 << "c012345"
            << "" << 0;
        // The same ids in decimal: 1689 is 0x699 and 872 is 0x368.
        QTest::newRow("usb décimal")
            << "USB0::1689::872::C012345::INSTR" << usb << 0x699 << 0x368 << "C012345"
            << "" << 0;
        QTest::newRow("usb sans INSTR")
            << "USB::0x0699::0x0368::C012345" << usb << 0x699 << 0x368 << "C012345"
            << "" << 0;
        // The optional interface number before INSTR must not end up in the serial number.
        QTest::newRow("usb avec interface")
            << "USB1::0x0699::0x0368::C012345::0::INSTR" << usb << 0x699 << 0x368 << "C012345"
            << "" << 0;
        // A serial number made of digits must stay a serial number and not be taken for the
        // interface number of the row above.
        QTest::newRow("usb numéro de série en chiffres")
            << "USB0::0x0699::0x0368::12345::INSTR" << usb << 0x699 << 0x368 << "12345"
            << "" << 0;
        QTest::newRow("socket") << "TCPIP0::127.0.0.1::4000::SOCKET" << sock << 0 << 0 << ""
                                << "127.0.0.1" << 4000;
        QTest::newRow("socket minuscules")
            << "tcpip::scope.lab::5025::socket" << sock << 0 << 0 << ""
            << "scope.lab" << 5025;
        QTest::newRow("simulateur") << "SIM0::TDS2012::INSTR" << sim << 0 << 0 << ""
                                    << "" << 0;
        QTest::newRow("simulateur court") << "sim::tds2012" << sim << 0 << 0 << ""
                                          << "" << 0;
    }
    void descripteur() {
        QFETCH(QString, texte);
        QFETCH(TDescripteur::Genre, genre);
        QFETCH(int, vendeur);
        QFETCH(int, produit);
        QFETCH(QString, serie);
        QFETCH(QString, hote);
        QFETCH(int, port);
        const TDescripteur d = AnalyseDescripteur(texte);
        QCOMPARE(d.genre, genre);
        QCOMPARE(int(d.idVendor), vendeur);
        QCOMPARE(int(d.idProduct), produit);
        QCOMPARE(d.serie, serie);
        QCOMPARE(d.hote, hote);
        QCOMPARE(int(d.port), port);
        // The model has no column because the simulator rows alone set it. Both expect capitals,
        // so "sim::tds2012" must give "TDS2012".
        if (genre == TDescripteur::dSimulateur) QCOMPARE(d.modele, "TDS2012");
    }

    // The second column is a fragment of the error text. It shows which refusal was reached: the
    // general list of accepted forms, or a message about the particular mistake.
    void descripteurIncorrect_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("explication");
        QTest::newRow("vide") << ""
                              << "Formes reconnues";
        QTest::newRow("usb sans modèle") << "USB0::0x0699::C012345::INSTR"
                                         << "Formes reconnues";
        // Four colons in a row enclose an empty serial field, which counts as missing.
        QTest::newRow("usb sans série") << "USB0::0x0699::0x0368::::INSTR"
                                        << "Formes reconnues";
        // 0x10000 is 65536, one more than a 16-bit id can hold; the next row gives the same value
        // in decimal.
        QTest::newRow("usb id trop grand") << "USB0::0x10000::0x0368::C1::INSTR"
                                           << "hexadécimal";
        QTest::newRow("usb id décimal trop grand") << "USB0::65536::872::C1::INSTR"
                                                   << "hexadécimal";
        QTest::newRow("usb id illisible") << "USB0::0xZZ::0x0368::C1::INSTR"
                                          << "hexadécimal";
        // Ports run from 1 to 65535, so 0 is refused just like 70000 and the unreadable -1 below.
        QTest::newRow("port nul") << "TCPIP0::hote::0::SOCKET"
                                  << "65535";
        QTest::newRow("port trop grand") << "TCPIP0::hote::70000::SOCKET"
                                         << "65535";
        QTest::newRow("port illisible") << "TCPIP0::hote::-1::SOCKET"
                                        << "65535";
        QTest::newRow("socket sans port") << "TCPIP0::hote::SOCKET"
                                          << "Formes reconnues";
        QTest::newRow("vxi-11") << "TCPIP0::192.168.1.2::INSTR"
                                << "VXI-11";
        QTest::newRow("gpib") << "GPIB0::1::INSTR"
                              << "Formes reconnues";
        // A port number in place of a path is refused. This row and the three after it expect the
        // message to show a correct serial resource as an example.
        QTest::newRow("série numérotée") << "ASRL1::INSTR"
                                         << "ASRL/dev/ttyUSB0::INSTR";
        QTest::newRow("série sans chemin") << "ASRL::INSTR"
                                           << "ASRL/dev/ttyUSB0::INSTR";
        QTest::newRow("série à la racine") << "ASRL/::INSTR"
                                           << "ASRL/dev/ttyUSB0::INSTR";
        QTest::newRow("série en socket") << "ASRL/dev/ttyUSB0::SOCKET"
                                         << "ASRL/dev/ttyUSB0::INSTR";
        QTest::newRow("texte de la liste") << "Oscilloscope non trouvé"
                                           << "Formes reconnues";
    }
    void descripteurIncorrect() {
        QFETCH(QString, texte);
        QFETCH(QString, explication);
        try {
            AnalyseDescripteur(texte);
            // Reached when nothing was thrown. QFAIL does not raise an Erreur, so the handler
            // below cannot swallow the failure.
            QFAIL("descripteur accepté");
        } catch (const Erreur& e) {
            QVERIFY2(e.texte().contains(explication), qPrintable(e.texte()));
        }
        // The control refuses it the same way, and has no session afterwards.
        TTvc tvc;
        QVERIFY_THROWS_EXCEPTION(Erreur, tvc.Descriptor(texte));
        QVERIFY(!tvc.ouvert());
        QVERIFY_THROWS_EXCEPTION(Erreur, tvc.WriteString("*IDN?"));
    }

    // A serial resource names its device by its path.
    void descripteurSerie_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("chemin");
        QTest::newRow("USB série") << "ASRL/dev/ttyUSB0::INSTR"
                                   << "/dev/ttyUSB0";
        // The keyword may be in lower case, but the path must come out exactly as typed, since
        // file names are case-sensitive: ttyACM1 keeps its capitals.
        QTest::newRow("sans INSTR, minuscules") << " asrl/dev/ttyACM1 "
                                                << "/dev/ttyACM1";
        QTest::newRow("chemin stable")
            << "ASRL/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0::instr"
            << "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";
        QTest::newRow("pseudo-terminal") << "ASRL/dev/pts/3::INSTR"
                                         << "/dev/pts/3";
    }
    void descripteurSerie() {
        QFETCH(QString, texte);
        QFETCH(QString, chemin);
        const TDescripteur d = AnalyseDescripteur(texte);
        QCOMPARE(d.genre, TDescripteur::dSerie);
        QCOMPARE(d.chemin, chemin);
    }

    // Ids are written with four hexadecimal digits in capitals, padded with zeros: 0x3a8 gives
    // 0x03A8.
    void descripteurUsb() {
        QCOMPARE(DescripteurUsb(0x699, 0x3a8, "C012345"), "USB0::0x0699::0x03A8::C012345::INSTR");
    }

    // Both ';' and ',' separate resources. This text splits into five pieces; the first two are
    // trimmed and kept, and the three blank ones are dropped.
    void ressourcesSocket() {
        QCOMPARE(DecoupeRessourcesSocket(" TCPIP0::a::1::SOCKET ;TCPIP0::b::2::SOCKET,, ; "),
                 (QStringList{"TCPIP0::a::1::SOCKET", "TCPIP0::b::2::SOCKET"}));
        QVERIFY(DecoupeRessourcesSocket("").isEmpty());
    }

    // Devices found in a sysfs tree, listed before the socket resources.
    void rechercheUsbtmc() {
        QTemporaryDir sys;
        ajoutePeripherique(sys.path(), "1-2", "usbtmc1", "0699", "0368", "C012345");
        // With no serial file, the node name takes the serial number's place in the resource,
        // hence "usbtmc0" in the first expected line.
        ajoutePeripherique(sys.path(), "1-3", "usbtmc0", "0699", "0363", QByteArray());
        ajoutePeripherique(sys.path(), "1-4", "usbtmc10", "1ab1", "04ce", "DS1ZA1");
        // Siglent and Keysight scopes are USBTMC devices too.
        ajoutePeripherique(sys.path(), "1-6", "usbtmc11", "f4ec", "ee38", "SDSMMEBX1");
        ajoutePeripherique(sys.path(), "1-7", "usbtmc12", "2a8d", "1797", "CN0001");
        // Not a USBTMC node, and a node whose device is gone.
        ajoutePeripherique(sys.path(), "1-5", "hiddev0", "0699", "0368", "X");
        // Creating a link does not require its target to exist, so this leaves a dangling entry
        // that the search must skip without failing.
        QVERIFY(QFile::link("../../devices/absent/usbtmc3", sys.path() + "/class/usbmisc/usbtmc3"));

        TConfigControle config;
        config.racineSysfs = sys.path();
        config.ressourcesSocket = QStringList{"TCPIP0::10.0.0.5::4000::SOCKET"};
        TTvc tvc(config);
        tvc.SearchCriterion(0);
        const QVariant liste = tvc.FindList();
        // A search that finds something gives a list; one that finds nothing gives an invalid
        // QVariant, as rechercheVide checks. Callers have to tell the two apart.
        QCOMPARE(liste.typeId(), QMetaType::QVariantList);
        QStringList textes;
        for (const QVariant& v : liste.toList())
            textes.append(v.toString());
        // The order follows the nodes, not their creation: usbtmc0 was added second and comes
        // first. Ids are put in capitals, 1ab1 becoming 0x1AB1.
        QCOMPARE(textes, (QStringList{"USB0::0x0699::0x0363::usbtmc0::INSTR",
                                      "USB0::0x0699::0x0368::C012345::INSTR",
                                      "USB0::0x1AB1::0x04CE::DS1ZA1::INSTR",
                                      "USB0::0xF4EC::0xEE38::SDSMMEBX1::INSTR",
                                      "USB0::0x2A8D::0x1797::CN0001::INSTR",
                                      "TCPIP0::10.0.0.5::4000::SOCKET"}));
    }

    // A missing class folder, as on a machine with no such device, counts as an empty search and
    // not as an error.
    void rechercheVide() {
        QTemporaryDir sys;
        TConfigControle config;
        config.racineSysfs = sys.path(); // no class/usbmisc at all
        TTvc tvc(config);
        const QVariant liste = tvc.FindList();
        QVERIFY(!liste.isValid());
    }

    // Opening a device node: the node of the matching device is opened, and
    // each failure gets a text that tells the user what to do.
    void ouvertureNoeud_data() {
        // The code column selects the way of opening. A positive value installs a replacement that
        // fails with that errno; 0 and -1 both leave the real open in place. The noeud column is
        // compared only for positive codes.
        QTest::addColumn<QString>("descripteur");
        QTest::addColumn<int>("code"); // errno given by the open; 0: the real open
        QTest::addColumn<QString>("noeud");
        QTest::addColumn<QStringList>("message");
        // The decimal ids and lower-case serial number must still match the device that sysfs
        // lists as 0699, 0368 and C012345.
        QTest::newRow("accès refusé")
            << "usb0::1689::872::c012345::instr" << EACCES << "usbtmc1"
            << QStringList{"Accès refusé", "udev", "/etc/udev/rules.d", "débranchez et rebranchez"};
        QTest::newRow("sans numéro de série") << "USB0::0x0699::0x0363::usbtmc0::INSTR" << EBUSY
                                              << "usbtmc0" << QStringList{"autre programme"};
        // The device is in the sysfs tree, but its node usbtmc1 is missing from the device folder,
        // so the real open fails.
        QTest::newRow("débranché")
            << "USB0::0x0699::0x0368::C012345::INSTR" << 0 << "" << QStringList{"branché"};
        // Here the node exists as an ordinary file. Being able to open it is not enough: the
        // control must still refuse it.
        QTest::newRow("pas un périphérique USBTMC")
            << "USB0::0x0699::0x0363::usbtmc0::INSTR" << 0 << ""
            << QStringList{"pas un périphérique USBTMC"};
        // No device of the tree has this serial number, so the failure concerns finding the device
        // and not opening its node.
        QTest::newRow("absent de sysfs") << "USB0::0x0699::0x0368::AUTRE::INSTR" << -1 << ""
                                         << QStringList{"non trouvé", "branché"};
    }
    void ouvertureNoeud() {
        QFETCH(QString, descripteur);
        QFETCH(int, code);
        QFETCH(QString, noeud);
        QFETCH(QStringList, message);
        QTemporaryDir sys, dev;
        ajoutePeripherique(sys.path(), "1-2", "usbtmc1", "0699", "0368", "C012345");
        ajoutePeripherique(sys.path(), "1-3", "usbtmc0", "0699", "0363", QByteArray());
        // usbtmc0 exists as a plain file, usbtmc1 not at all.
        ecrit(dev.path() + "/usbtmc0", "");
        TConfigControle config;
        config.racineSysfs = sys.path();
        config.racineDev = dev.path();
        TTvc tvc(config);
        QStringList ouverts;
        // The replacement follows the convention of open(): it returns -1 with the reason in
        // errno. It also records each path, which shows the node chosen without needing a real
        // device or particular access rights.
        if (code > 0)
            tvc.FixeOuverture([&ouverts, code](const QString& chemin) {
                ouverts.append(chemin);
                errno = code;
                return -1;
            });
        try {
            // Setting the descriptor is what opens the session, so the failure surfaces here and
            // not at the first exchange.
            tvc.Descriptor(descripteur);
            QFAIL("ouverture acceptée");
        } catch (const Erreur& e) {
            for (const QString& m : message)
                QVERIFY2(e.texte().contains(m), qPrintable(e.texte()));
        }
        QVERIFY(!tvc.ouvert());
        // After a failed opening the control still returns the text as it was given, not a
        // normalised form: the lower-case decimal resource comes back unchanged.
        QCOMPARE(tvc.Descriptor(), descripteur);
        // Comparing the whole list also proves that there was a single attempt, with no second try
        // or other node.
        if (code > 0) QCOMPARE(ouverts, QStringList{dev.path() + "/" + noeud});
    }

    // The values are regular expressions anchored at the start. The implementation version needs
    // only digits, a dot and digits, so a new version number does not break the test.
    void attributs_data() {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("valeur");
        QTest::newRow("fabricant") << VI_ATTR_RSRC_MANF_NAME << "^Ondaxis ";
        QTest::newRow("norme VISA") << VI_ATTR_RSRC_SPEC_VERSION << "^VISA ";
        QTest::newRow("implémentation") << VI_ATTR_RSRC_IMPL_VERSION << "^[0-9]+\\.[0-9]+";
    }
    void attributs() {
        QFETCH(quint32, id);
        QFETCH(QString, valeur);
        TTvc tvc;
        // Read without any descriptor set: these attributes describe the control itself and need
        // no session.
        const QVariant v = tvc.Get_Attribute(id);
        QVERIFY2(v.toString().contains(QRegularExpression(valeur)), qPrintable(v.toString()));
    }

    void attributInconnu() {
        TTvc tvc;
        try {
            tvc.Get_Attribute(0x3FFF0001);
            QFAIL("attribut accepté");
        } catch (const Erreur& e) {
            // The message must quote the id in hexadecimal, the form in which VISA attributes are
            // usually written.
            QVERIFY2(e.texte().contains("0x3FFF0001"), qPrintable(e.texte()));
        }
    }

    void sansSession() {
        TTvc tvc;
        QVERIFY(!tvc.ouvert());
        // Each lambda has a type of its own, so both are wrapped in std::function to fit in one
        // list. Writing and reading must each report the missing session.
        for (const auto& appel : {std::function<void()>([&] { tvc.WriteString("*IDN?"); }),
                                  std::function<void()>([&] { tvc.ReadString(); })}) {
            try {
                appel();
                QFAIL("échange sans session accepté");
            } catch (const Erreur& e) {
                QVERIFY2(e.texte().contains("Aucune session"), qPrintable(e.texte()));
            }
        }
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTvc)
#include "test_tvc.moc"
