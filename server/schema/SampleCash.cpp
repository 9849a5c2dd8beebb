#include "server/schema/SampleBuilder.h"
namespace sample {
void Builder::openItems() {}
void Builder::cash() {}
void Builder::bank() {}
}
