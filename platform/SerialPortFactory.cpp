/*
 * Chooses how serial ports are made: CreateSerialPort calls the stored factory when it is
 * non-empty, else makes a TermiosSerialPort, and SetSerialPortFactory swaps the stored factory.
 */
#include "platform/SerialPort.h"
#include "platform/TermiosSerialPort.h"

namespace platform {
namespace {

SerialPortFactory& InstalledFactory()
{
    static SerialPortFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<SerialPort> CreateSerialPort()
{
    if (const auto& factory = InstalledFactory()) {
        return factory();
    }
    return std::make_unique<TermiosSerialPort>();
}

SerialPortFactory SetSerialPortFactory(SerialPortFactory factory)
{
    SerialPortFactory previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}

}  // namespace platform
