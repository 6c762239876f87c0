// Keeps the sim library non-empty while its services are being added.
namespace platform::sim {
int SimBackendVersion() { return 1; }
}  // namespace platform::sim
