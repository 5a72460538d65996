#pragma once
// Resource descriptors in the VISA manner, as the user sees them in the list
// of the main window:
//   USB0::0x0699::0x0368::C012345::INSTR    USBTMC instrument (kernel driver)
//   TCPIP0::192.168.1.20::4000::SOCKET      raw SCPI socket
//   SIM0::TDS2012::INSTR                    the simulated oscilloscope
//   ASRL/dev/ttyUSB0::INSTR                 serial port (ASRL followed by the
//                                           device's path), such as the DDS
//                                           generators' USB serial adapters

#include <QString>
#include <QtGlobal>

struct TDescripteur {
    enum Genre { dUsb, dSocket, dSimulateur, dSerie };
    Genre genre = dUsb;
    // USB
    quint16 idVendor = 0;
    quint16 idProduct = 0;
    QString serie;
    // TCPIP socket
    QString hote;
    quint16 port = 0;
    // simulator
    QString modele;
    // serial port: the device's path, as written after ASRL
    QString chemin;
};

// Reads a descriptor; letters may be of any case, USB ids hexadecimal with
// "0x" or decimal, the board number after USB/TCPIP/SIM is optional, a USB
// interface number and the final "::INSTR" of a USB or serial resource may
// be left out; a serial resource names its device by its absolute path.
// Throws Erreur with a French text naming the expected forms.
TDescripteur AnalyseDescripteur(const QString& texte);

// The USB descriptor as this program writes it: USB0::0x0699::0x0368::serial::INSTR.
QString DescripteurUsb(quint16 idVendor, quint16 idProduct, const QString& serie);

inline constexpr auto DescripteurSimulateur = "SIM0::TDS2012::INSTR";
