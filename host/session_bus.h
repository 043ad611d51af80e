#pragma once
// The D-Bus session bus, which the toolkit asks for at start (the screen
// reader's bridge among others). Where none runs, as in an X session over ssh,
// libdbus would "autolaunch" one: it starts dbus-launch, which leaves a bus
// daemon running after the program ends, writes under ~/.dbus, and waits
// seconds when HOME is not writable.

namespace basecalc {

// Whether a session bus can be reached the usual ways: DBUS_SESSION_BUS_ADDRESS
// is set and not empty, or $XDG_RUNTIME_DIR/bus is a socket (the per-user bus).
bool SessionBusConfigured();

// When SessionBusConfigured() is false, points DBUS_SESSION_BUS_ADDRESS at an
// address that fails at once, so that no bus is autolaunched; otherwise
// changes nothing, so that a screen reader works wherever a bus exists. Call
// before the application object is created.
void AvoidSessionBusAutolaunch();

} // namespace basecalc
