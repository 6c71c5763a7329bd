// The test programs' common headers: this file only makes the precompiled header they share.
