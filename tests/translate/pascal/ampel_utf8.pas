program Ampel;
{ Zähler für die Größe }
var N: Integer; // Länge der Straße
(* Länge der Straße
   und Zähler für die Größe *)
begin
  N := 1;
end.
