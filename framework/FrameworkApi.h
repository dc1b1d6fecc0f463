#pragma once
// Export marker of the framework DLL: the DLL exports, programs and plug-ins import.
#ifdef FRAMEWORK_BUILD
#define FW_API __declspec(dllexport)
#else
#define FW_API __declspec(dllimport)
#endif
