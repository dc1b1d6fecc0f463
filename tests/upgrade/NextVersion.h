#pragma once

// What tells the next version of the updates plug-in from the installed one.
namespace NextVersion {
const char kPageHeadline[] = "Updated: this page comes from the new version of updates.dll";
}
