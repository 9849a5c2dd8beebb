/* The engine library is made from an archive alone; CMake wants one source. */
