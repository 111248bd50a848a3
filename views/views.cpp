// The chart views land here.
