# Puts the default data files beside the executables: each file is copied only when it is not
# there yet, so the settings a user has changed in the build folder survive later builds.
# Called with -DSOURCE=<this folder> -DDESTINATION=<the executables' folder>.
file(MAKE_DIRECTORY "${DESTINATION}/system")
foreach(name prefs.tbx rmdat.tbx fdat.tbx)
  if(NOT EXISTS "${DESTINATION}/${name}")
    file(COPY "${SOURCE}/${name}" DESTINATION "${DESTINATION}")
  endif()
endforeach()
