<Polygon srsName="urn:ogc:def:crs:OGC:1.3:CRS84"><posList dimension="3">-3.7 40.4 0 -3.6 40.4 0 -3.6 40.5 0</posList></Polygon>
