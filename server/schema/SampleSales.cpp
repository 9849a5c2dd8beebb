#include "server/schema/SampleBuilder.h"
namespace sample {
void Builder::sales() {}
void Builder::openItems() {}
void Builder::cash() {}
void Builder::bank() {}
}
