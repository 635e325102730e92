// Loaded by the host program in the tests as a model library whose domain
// factory makes nothing, with memory to spare: a fault of the library.
extern "C" {

__attribute__((visibility("default"))) void* DOMAINFactory() { return nullptr; }

}  // extern "C"
