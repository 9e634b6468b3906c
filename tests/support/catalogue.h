#pragma once

namespace NuvTest {

// Installs the English catalogue, so that tests read the words a user reads. The translator
// belongs to this library for the rest of the process; installing it again is harmless.
bool installCatalogue();
// Takes the English catalogue off again (for a test function that wants it only for a while).
void removeCatalogue();

} // namespace NuvTest
