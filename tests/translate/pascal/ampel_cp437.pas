program Ampel;
{ Z„hler fr die Gr”áe }
var N: Integer; // L„nge der Straáe
(* L„nge der Straáe
   und Z„hler fr die Gr”áe *)
begin
  N := 1;
end.
