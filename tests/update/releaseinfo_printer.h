/*
 * Gives TReleaseInfo the equality and printing that GoogleTest needs to compare whole records.
 */
#pragma once

#include "update/uupdate.h"

#include <ostream>

// Compares every field; a new field must be added here and in PrintTo.
inline bool operator==(const TReleaseInfo& L, const TReleaseInfo& R)
{
    return L.Version == R.Version && L.URL == R.URL && L.SHA256 == R.SHA256 && L.Size == R.Size &&
           L.Notes == R.Notes;
}

// Lets GoogleTest show both records when they differ.
inline void PrintTo(const TReleaseInfo& Info, std::ostream* Out)
{
    *Out << "{Version \"" << Info.Version << "\", URL \"" << Info.URL << "\", SHA256 \""
         << Info.SHA256 << "\", Size " << Info.Size << ", Notes \"" << Info.Notes << "\"}";
}
