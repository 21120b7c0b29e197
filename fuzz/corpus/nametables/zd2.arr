"Sun   ","Moon  ","Mercur","Venus ","Mars  ","Jupitr","Saturn","Uranus","Neptun","Pluto ","Asc   ","MC    "
"Sunday","Monday","Tuesday","Wednesday","Thursday","Friday","Saturday"
"AR","TA","GE","CA","LE","VI","LI","SC","SA","CP","AQ","PI"
"Ashwini","Bharani","Krittika","Rohini","Mrigashira","Ardra","Punarvasu","Pushya","Ashlesha"
"Magha","Purva Phalguni","Uttara Phalguni","Hasta","Chitra","Swati","Vishakha","Anuradha","Jyeshtha"
"Mula","Purva Ashadha","Uttara Ashadha","Shravana","Dhanishta","Shatabhisha","Purva Bhadrapada","Uttara Bhadrapada","Revati"
1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37
