#pragma once

#include <QString>

namespace attendance {

// The device behind a stored reader port. "COM1" … "COM8" are looked up in
// Kinetrum.ini, section [SerialPorts], keys COM1 … COM8 (a device path such as
// /dev/ttyUSB0, or a name under /dev); without a key they are /dev/ttyS0 …
// /dev/ttyS7. Empty for any other port ("NONE"): the reader stays closed.
QString serialDevice(const QString &port);

} // namespace attendance
