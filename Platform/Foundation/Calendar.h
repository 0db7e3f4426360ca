// Calendar identifiers (the NSCalendar identifier constants) and the user's current calendar,
// which is Gregorian on every device profile.
#pragma once

extern const char* const NSGregorianCalendar;
extern const char* const NSBuddhistCalendar;
extern const char* const NSChineseCalendar;
extern const char* const NSHebrewCalendar;
extern const char* const NSIslamicCalendar;
extern const char* const NSIslamicCivilCalendar;
extern const char* const NSJapaneseCalendar;
extern const char* const NSRepublicOfChinaCalendar;
extern const char* const NSPersianCalendar;
extern const char* const NSIndianCalendar;
extern const char* const NSISO8601Calendar;

// The identifier of the current calendar ([NSCalendar currentCalendar].calendarIdentifier).
const char* NSCalendarCurrentIdentifier();
