#pragma once
// The suite's communication library (tethra.dll). Its functions are exported by
// ordinal only and use the C calling convention with one 32-bit argument; the
// import library binds them by ordinal, so the names here are only this build's.

#ifdef __cplusplus
extern "C" {
#endif

// Ordinal 1: opens a connection to the suite's services. A non-zero connection
// while the services run, 0 when none runs (yet). `service` selects nothing yet;
// the console passes 1.
int __cdecl TethraConnect(int service);

// Ordinal 15: the first step of closing: the services stop counting the
// connection. 1 when the connection was open and counted, else 0.
int __cdecl TethraRelease(int connection);

// Ordinal 2: closes the connection and frees what ordinal 1 took (it releases
// it first when ordinal 15 was not called). 1 when the connection was open, else 0.
int __cdecl TethraClose(int connection);

#ifdef __cplusplus
}
#endif
